/*
 * Tests the renderer that turns a chat line with IRC formatting codes and emoticon codes into
 * HTML, wrapped in a JavaScript document.writeln('...') statement for the main, room and private
 * views. ReplaceEmoticons does the inner conversion: colour, style and hex-colour codes become
 * font and style tags, and emoticon and picture codes become img tags under the RenderSettings
 * base URLs. The view functions add each view's wrapping and escape the HTML so it stays inside
 * the string literal. plainText, ColorName and EscapeForRavude are checked on their own, and
 * decodeWritelnStatement reads a statement back to inspect the HTML a view would get.
 */
#include "display/EmoticonCodes.h"
#include "display/Renderer.h"
#include "display/WritelnStatement.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::display;

namespace {

// Taken from the renderer's own headers, so the test texts use the same code points the renderer
// parses.
const QString C = QString(kColor);
const QString B = QString(kBold);
const QString U = QString(kUnderline);
const QString I = QString(kItalic);
const QString R = QString(kReset);

// Short base URLs keep the expected tags readable: emoticon n becomes EMO plus two digits, and
// picture n becomes PIC/ plus n.
RenderSettings emo()
{
    RenderSettings s;
    s.EmoticonBaseUrl = QStringLiteral("EMO");
    s.PictureBaseUrl = QStringLiteral("PIC/");
    return s;
}

// The <b> tags pass through as written, and colour 4,1 opens a red font on a black background. The
// next colour code closes it, and in the main view the base font is reopened with color=black.
// ":)" becomes emoticon 00, the reset writes its fixed closing tags followed by another reopened
// base font, and the end closes the fonts still open. Every apostrophe inside the HTML is
// backslash-escaped for the JavaScript string.
TEST(Renderer, WorkedExampleByteForByte)
{
    const QString input = QStringLiteral("<b> ana :</B>  hola ") + C + QStringLiteral("4,1mundo") + C +
                          QStringLiteral(" :)") + R;
    const QString expected = QStringLiteral(
        "document.writeln('<table border=0 cellpadding=0 cellspacing=0 width=100%><font size=4 fase=arial><b> ana "
        ":</B>  hola <font color=\\'red\\' size=4 \\' STYLE=\\'background: black\\'>mundo</font><font size=4 "
        "fase=arial color=black> <img src=\\'EMO00.gif\\'></i></u></b></font><font size=4 fase=arial "
        "color=black></font></font></font></font></font></table>');");
    EXPECT_EQ(roomViewStatement(input, emo(), ViewKind::Main), expected);
}

TEST(Renderer, ColorNames)
{
    // Codes 0-15 and 17 give the exact strings the renderer writes, mixed case and hex forms
    // included. 16, 18, 99 and negatives give an empty string.
    const std::pair<int, const char*> cases[] = {
        {0, "white"}, {1, "black"}, {4, "red"}, {6, "#800080"}, {9, "#00FF00"}, {13, "FUCHSIA"},
        {15, "gray"}, {16, ""}, {17, "silver"}, {18, ""}, {99, ""}, {-1, ""},
    };
    for (const auto& [n, name] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ColorName(n), QString::fromLatin1(name));
    }
}

// Writes out the exact tag ReplaceEmoticons emits for a colour code, byte for byte, so
// expectations can be built from colour names.
QString font(const char* fg, const char* bg)
{
    return QStringLiteral("<font color='%1' size=4 ' STYLE='background: %2'>")
        .arg(QString::fromLatin1(fg), QString::fromLatin1(bg));
}

struct Case {
    const char* name;
    QString input;
    QString expected;
};

TEST(Renderer, ReplaceEmoticonsFormatting)
{
    // A colour code with no digits closes an open colour, or is dropped when none is open. The
    // foreground takes at most two digits and a background after a comma at most two more, so
    // "1,234" leaves "4". A lone foreground keeps the last background, or white when none was set.
    // Bold, underline and italic toggle and are closed at the end, innermost first. The reset
    // writes fixed closing tags without clearing the bold toggle, so the following bold code
    // closes.
    const Case cases[] = {
        {"colour then letter is dropped", C + "x", "x"},
        {"colour at the very end", "a" + C, "a"},
        {"lone colour closes an open one", C + "4a" + C + "b", font("red", "white") + "a</font>b"},
        {"12,5 is fg 12 bg 5", C + "12,5x", font("blue", "darkred") + "x</font>"},
        {"1,234 leaves the 4", C + "1,234", font("black", "") + "4</font>"},
        {"lone digit keeps the previous background", C + "4,2a" + C + "7b",
         font("red", "darkblue") + "a</font>" + font("orange", "darkblue") + "b</font>"},
        {"first lone digit has white background", C + "7b", font("orange", "white") + "b</font>"},
        {"16 and 99 give empty colours", C + "16,99z", font("", "") + "z</font>"},
        {"two digits fg only", C + "04x", font("red", "white") + "x</font>"},
        {"two bolds", B + "a" + B, "<b>a</b>"},
        {"one bold is closed at the end", B + "a", "<b>a</b>"},
        {"reset between bolds", B + "a" + R + "b" + B, "<b>a</i></u></b></font>b</b>"},
        {"underline and italic", U + "a" + I + "b", "<u>a<i>b</i></u>"},
        {"reset alone", "a" + R, "a</i></u></b></font>"},
        {"no codes", "hola mundo", "hola mundo"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceEmoticons(c.input, emo()), c.expected);
    }
}

// Codes other clients send. Texts without them are covered above and by the
// worked example: their output must not change by a byte.
TEST(Renderer, CodesOtherClientsSend)
{
    const QString IA = QString(kItalicAlt);
    const QString S = QString(kStrike);
    const QString M = QString(kMonospace);
    const QString X = QString(kHexColor);
    // The fixed tags every reset writes, whatever is open.
    const QString kResetTags = QStringLiteral("</i></u></b></font>");
    // A hex colour without a background of its own.
    const auto hex = [](const char* fg) { return font(fg, "transparent"); };
    // Italic-alt, strike and monospace nest as a stack. Closing an outer style closes the ones
    // inside and reopens them after it, styles left open close innermost first at the end, and a
    // reset closes them before its own tags. A hex code needs six hex digits, optionally followed
    // by a comma and six more, and a background carries over to the next hex code. A malformed hex
    // code is removed alone, its text stays, and it ends an open hex colour. A hex font sits on
    // the style stack, so replacing it closes and reopens the styles above it. Colour and hex
    // fonts close independently.
    const Case cases[] = {
        {"italic 29 alone", IA + "a" + IA, "<i>a</i>"},
        {"strike-through alone", S + "a" + S, "<s>a</s>"},
        {"monospace alone", M + "a" + M, "<tt>a</tt>"},
        {"nested", S + "a" + M + "b" + IA + "c" + IA + M + "d" + S, "<s>a<tt>b<i>c</i></tt>d</s>"},
        {"closing an outer style reopens the inner one", S + "a" + M + "b" + S + "c" + M,
         "<s>a<tt>b</tt></s><tt>c</tt>"},
        {"left open: closed at the end, innermost first", S + "a" + M + "b" + IA + "c",
         "<s>a<tt>b<i>c</i></tt></s>"},
        {"reset closes them before its own tags", S + M + "a" + R + "b" + S + "c",
         "<s><tt>a</tt></s>" + kResetTags + "b<s>c</s>"},
        {"old and new italic toggle apart", I + "a" + IA + "b" + I + "c" + IA, "<i>a<i>b</i>c</i>"},
        {"hex colour without background", X + "ff8000x", hex("#FF8000") + "x</font>"},
        {"hex colour with background", X + "FF0000,00ff00x", font("#FF0000", "#00FF00") + "x</font>"},
        {"hex background carries over to the next hex code", X + "FF0000,00FF00a" + X + "0000FFb",
         font("#FF0000", "#00FF00") + "a</font>" + font("#0000FF", "#00FF00") + "b</font>"},
        {"hex colour left open", "a" + X + "123456b", "a" + hex("#123456") + "b</font>"},
        {"reset closes the hex colour", X + "FF0000a" + R + "b", hex("#FF0000") + "a</font>" + kResetTags + "b"},
        {"hex inside a style is replaced in place", S + X + "FF0000a" + M + "b" + X + "00FF00c",
         "<s>" + hex("#FF0000") + "a<tt>b</tt></font>" + hex("#00FF00") + "<tt>c</tt></font></s>"},
        {"too few digits: the code goes, the text stays", X + "FF00x", "FF00x"},
        {"non-hex digit", X + "FF00GGx", "FF00GGx"},
        {"short background: the comma stays", X + "FF0000,00FFx", hex("#FF0000") + ",00FFx</font>"},
        {"lone hex code ends an open hex colour", X + "FF0000a" + X + "b", hex("#FF0000") + "a</font>b"},
        {"lone hex code at the end", "a" + X, "a"},
        {"malformed hex code ends an open hex colour", X + "FF0000a" + X + "zzb", hex("#FF0000") + "a</font>zzb"},
        {"colour 3 and hex colour both close", C + "4a" + X + "00FF00b",
         font("red", "white") + "a" + hex("#00FF00") + "b</font></font>"},
        {"stray 1 5 7 27 removed", QChar(1) + QString("a") + QChar(5) + "b" + QChar(7) + QChar(27) + "[0mc",
         "ab[0mc"},
        {"CTCP wrapper removed", QChar(1) + QString("VERSION") + QChar(1), "VERSION"},
        {"tab stays (the view draws it as a blank)", "a\tb", "a\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceEmoticons(c.input, emo()), c.expected);
    }
}

TEST(Renderer, NoControlCharacterReachesAnyView)
{
    // Each code point below 32 is placed both mid-text and at the end, then rendered through all
    // three views.
    for (int code = 0; code < 32; ++code) {
        SCOPED_TRACE(code);
        const QString text = QStringLiteral("a") + QChar(code) + QStringLiteral("b") + QChar(code);
        for (const QString& statement : {roomViewStatement(text, RenderSettings(), ViewKind::Main),
                                         roomViewStatement(text, RenderSettings(), ViewKind::Room),
                                         privateViewStatement(text, RenderSettings())}) {
            const std::optional<QString> fragment = decodeWritelnStatement(statement);
            // The statement has to decode at all before its HTML can be checked.
            ASSERT_TRUE(fragment);
            // Only tab may remain among the control characters, since the view draws it as a
            // blank.
            for (QChar c : *fragment)
                EXPECT_TRUE(c.unicode() >= 32 || c == u'\t') << statement.toStdString();
        }
    }
}

TEST(Renderer, PlainTextForLabels)
{
    const QString X = QString(kHexColor);
    // Tags are removed but entities stay encoded. Colour codes go with their digits and hex codes
    // with their colour values, although a comma with no background digit after it stays, as in
    // ",x". Tab is kept, other control characters go, and a "<" without a closing ">" stays as
    // text.
    const Case cases[] = {
        {"tags go, entities stay", "<font color='#800080'>* ana &lt;hola&gt;" + R, "* ana &lt;hola&gt;"},
        {"colour codes with their numbers", C + "4,12rojo" + C + "04 " + C + "1,2x" + C + "y", "rojo x" + QString("y")},
        {"colour with a comma but no background keeps the comma", C + "4,x", ",x"},
        {"hex codes with their colours", X + "FF0000,00FF00a" + X + "123456b" + X + "c" + X + "12z", "abc12z"},
        {"other codes and control characters", B + "a" + QChar(1) + U + "b\tc" + QChar(29), "ab\tc"},
        {"an unclosed angle stays", "a < b", "a < b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainText(c.input), c.expected);
    }
}

QString img(int n)
{
    // Emoticon n is zero-padded to two digits after the base URL, inside single quotes.
    return QStringLiteral("<img src='EMO%1.gif'>").arg(n, 2, 10, QLatin1Char('0'));
}

QString pic(int n)
{
    // Picture tags use double quotes and capital names, and n is one more than the two digits
    // typed after //.
    return QStringLiteral("<IMG SRC=\"PIC/%1.gif\">").arg(n);
}

TEST(Renderer, EmoticonAndPictureCodes)
{
    const Case cases[] = {
        {":)? is 00 then a question mark", ":)?", img(0) + "?"},
        {":O and :o are both 02", ":O :o", img(2) + " " + img(2)},
        {":d is taken by :D", ":d", img(1)},
        {":@ and :-@ both appear", ":@ :-@", img(11) + " " + img(12)},
        {"colon bar", ":|", img(7)},
        {"bar paren", "|)", img(37)},
        {"crying", QStringLiteral(":\u00b4("), img(8)},
        {"not signs", QStringLiteral("\u00ac\u00ac"), img(20)},
        {"any case for ZzZ", "zZz", img(27)},
        {"telephone in capitals", "<T>", img(17)},
        {"o colon inside words", "pero: si", "per" + img(14) + " si"},
        {"picture 1", "//00", pic(1)},
        {"picture 10", "//09", pic(10)},
        {"picture 11", "//10", pic(11)},
        {"picture 65", "//64", pic(65)},
        {"//65 is not a code", "//65", "//65"},
        {"single digit is not a code", "//7", "//7"},
        {"//010 is picture 2 and a zero", "//010", pic(2) + "0"},
        {"numeric host in an address", "http://12.3.4.5", "http:" + pic(13) + ".3.4.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceEmoticons(c.input, emo()), c.expected);
    }
    // These counts fix the size of both code tables, so adding or removing a code changes them.
    EXPECT_EQ(emoticonCodes().size(), 44);
    EXPECT_EQ(pictureCodes().size(), 65);
}

// Codes are replaced one after another, each on the result of the ones before:
// an earlier code wins where two overlap, wherever each starts, and a code can
// still match text that an earlier code's tag brought in.
TEST(Renderer, EmoticonCodesOverlappingAndAtTheEdges)
{
    // Tag i with the last character taken by the ">o" or ">:b" after it.
    const auto cut = [](int n) { return img(n).chopped(1); };
    // Worked case ";)o": ";)" is replaced first by the emoticon 05 tag, which ends in ">". The
    // later ">o" code then matches that '>' plus the "o", giving cut(5) + img(15). A later code
    // matches a tag's '>' only when the code before it is earlier in the table, as the ZzZ and XxX
    // cases show.
    const Case cases[] = {
        {"earlier code wins though the later starts first", "o:)", "o" + img(0)},
        {"earlier code wins inside a longer later code", "XxX)", "Xx" + img(26)},
        {"a longer later code loses its prefix", ":)?:)?", img(0) + "?" + img(0) + "?"},
        {"the longer code when the shorter does not occur", ":-@", img(12)},
        {"an earlier code takes the middle of a later one", ":@@", img(11) + "@"},
        {"repeated code, left to right without overlap", "@@@@@", img(36) + img(36) + "@"},
        {"letters fold, runs of a letter code", "zZzZz", img(27) + "Zz"},
        {"not signs run", QStringLiteral("\u00ac\u00ac\u00ac"), img(20) + QStringLiteral("\u00ac")},
        {"colon o both ways", "o:o:o", "o" + img(2) + img(2)},
        {"o colon ahead of a colon paren", "o::)", img(14) + img(0)},
        {"any case", ":P :S (h) O: >O B) C() :D", img(4) + " " + img(13) + " " + img(10) + " " + img(14) + " " +
                                                   img(15) + " " + img(16) + " " + img(40) + " " + img(1)},
        {"only ASCII letters fold", QStringLiteral(":\u00d3"), QStringLiteral(":\u00d3")},
        {"at both ends", ":)hola;)", img(0) + "hola" + img(5)},
        {"a lone fragment", ":", ":"},
        {"half codes stay", "(H :- c( ZZ", "(H :- c( ZZ"},
        {"the telephone is markup-shaped", "<t><b>", img(17) + "<b>"},
        {"a markup end before o", "<b>o</b>", "<b" + img(15) + "</b>"},
        {"a tag taken into a later code", ";)o", cut(5) + img(15)},
        {"in either case", ":)O!", cut(0) + img(15) + "!"},
        {"the three-character one too", ":(:b", cut(6) + img(31)},
        {"two tags end to end, then o", ":):)o", img(0) + cut(0) + img(15)},
        {"not after a later code's tag", "ZzZo XxX:b", img(27) + "o " + img(39) + ":b"},
        {"after any earlier code's tag", "ZzZ:b", cut(27) + img(31)},
        {"an earlier code after the tag comes first", ":)o:", img(0) + img(14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceEmoticons(c.input, emo()), c.expected);
    }
    // A base address holding a code: the codes after it match inside the tags.
    RenderSettings odd = emo();
    odd.EmoticonBaseUrl = QStringLiteral("(H)");
    EXPECT_EQ(ReplaceEmoticons(QStringLiteral(":)"), odd), QStringLiteral("<img src='<img src='(H)10.gif'>00.gif'>"));
}

TEST(Renderer, EscapeForRavude)
{
    const Case cases[] = {
        {"specials", "\\{};'\"()[]#", "\\\\\\{\\}\\;\\'\\\"\\(\\)\\[\\]\\#"},
        {"line breaks vanish", "a\r\nb\nc\rd", "abcd"},
        {"backslash doubled once", "\\'", "\\\\\\'"},
        {"plain", "hola", "hola"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeForRavude(c.input), c.expected);
    }
}

TEST(Renderer, ScriptWordsAreRemovedOnlyInRoomViews)
{
    // The main room view removes "<script>" and "</ravude>". The expectation shows "php" cut from
    // "elephpant" while " PHP" stays.
    const QString main = roomViewStatement(QStringLiteral("<script>x</ravude>elephpant PHP"), RenderSettings(),
                                           ViewKind::Main);
    EXPECT_FALSE(main.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(main.contains(QStringLiteral("</ravude>")));
    EXPECT_TRUE(main.contains(QStringLiteral("eleant PHP")));
    // The private view keeps the same word untouched and ends the line with <br>, with no table
    // wrapper.
    const QString priv = privateViewStatement(QStringLiteral("elephpant"), RenderSettings());
    EXPECT_EQ(priv, QStringLiteral("document.writeln('elephpant<br>');"));
}

TEST(Renderer, RoomViewDiffersFromMainOnlyInTheReopenedFont)
{
    // FontSize sets the size of the base font, and SeparateMessages=1 shows up as table border=1.
    RenderSettings s = emo();
    s.FontSize = 2;
    s.SeparateMessages = 1;
    const QString in = C + QStringLiteral("4a") + C + QStringLiteral("b");
    const QString room = roomViewStatement(in, s, ViewKind::Room);
    EXPECT_TRUE(room.startsWith(QStringLiteral("document.writeln('<table border=1 cellpadding=0 cellspacing=0 "
                                               "width=100%><font size=2 fase=arial>")));
    // In the room view, the base font after a closing colour code is reopened without color=black,
    // unlike the main view in the worked example.
    EXPECT_TRUE(room.contains(QStringLiteral("</font><font size=2 fase=arial>b")));
    EXPECT_FALSE(room.contains(QStringLiteral("color=black")));
}

TEST(Renderer, PrivateViewCountsFontPiecesBeforeReplacing)
{
    // One </font> is appended for the "<font x>" counted in the input before replacement; the
    // reset's own </font> does not cancel it. The bold still open gets its </b> before the private
    // view's <br>.
    const QString s = privateViewStatement(B + QStringLiteral("ana : ") + R + QStringLiteral("<font x>hola"),
                                           emo());
    EXPECT_EQ(s, QStringLiteral("document.writeln('<b>ana : </i></u></b></font><font x>hola</font></b><br>');"));
}

TEST(Renderer, HostileTextsStayInsideTheString)
{
    // These texts try to end the string early, put a backslash before a quote, carry script tags,
    // run 4000 codes, and repeat colons before a paren.
    const QString hostile[] = {
        QStringLiteral("'); alert(1); ('"),
        QStringLiteral("\\'); x('"),
        QStringLiteral("<script>alert(1)</script>"),
        QString(2000, kColor) + QString(2000, kBold),
        QString(300, u':') + QStringLiteral(")"),
    };
    for (const QString& h : hostile) {
        const QString s = roomViewStatement(h, RenderSettings(), ViewKind::Main);
        ASSERT_TRUE(s.startsWith(QStringLiteral("document.writeln('")));
        ASSERT_TRUE(s.endsWith(QStringLiteral("');")));
        // 18 is the length of "document.writeln('" and 21 adds the three characters of "');", so
        // body is exactly the string literal's content.
        const QString body = s.mid(18, s.size() - 21);
        // Every apostrophe inside is escaped by an odd run of backslashes.
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body.at(i) != u'\'')
                continue;
            qsizetype slashes = 0;
            // Counts the backslashes right before the apostrophe. An even count would mean they
            // escape each other, leaving the apostrophe free to end the string.
            for (qsizetype j = i - 1; j >= 0 && body.at(j) == u'\\'; --j)
                ++slashes;
            EXPECT_EQ(slashes % 2, 1) << "unescaped apostrophe at " << i;
        }
    }
}

}  // namespace
