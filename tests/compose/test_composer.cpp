/*
 * Checks the composer's free functions and its MainComposer state. Room messages are assembled
 * from ornaments, style codes, colour codes and a case style in a fixed order. Colour picker
 * entries map to the colour one below their number, and typed lines become protocol commands.
 * MainComposer keeps the style toggles and a colour cycle driven by a fake clock, and copies its
 * state to and from the user settings.
 */
#include "compose/CommandLine.h"
#include "compose/Composer.h"
#include "compose/MainComposer.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::compose;

namespace {

// One-character strings of the control codes, used to build the expected messages.
const QString R(kResetChar);
const QString B(kBoldChar);
const QString U(kUnderlineChar);
const QString I(kItalicChar);
const QString C(kColorChar);

struct Decorate {
    const char* name;
    QString says;
    Ornaments ornaments;
    QString bold, underline, italic, color1, color2;
    int style;
    QString expected;
};

TEST(Composer, DecoratedRoomMessages)
{
    // Traced from the rows, a message runs: left ornament with its colour, reset, bold, underline,
    // italic, background code, text colour code, the text, two resets, right ornament with its
    // colour, reset. With no ornaments only the resets remain, as the first row shows.
    const Decorate cases[] = {
        {"everything off", "hola", {}, "", "", "", "", "", 0, R + "hola" + R + R + R},
        {"bold red with asterisks", "hola", {"*", "*", "", ""}, B, "", "", foreColorCode(5), "", 0,
         "*" + R + B + C + "04hola" + R + R + "*" + R},
        {"background before text colour", "x", {}, "", U, I, foreColorCode(13), backColorCode(2), 0,
         R + U + I + C + "0,1" + C + "12x" + R + R + R},
        {"ornament colours", "x", {"<", ">", C + "04", C + "12"}, "", "", "", "", "", 0,
         C + "04<" + R + "x" + R + R + C + "12>" + R},
        {"spaces only still decorate", "   ", {}, "", "", "", "", "", 0, R + "   " + R + R + R},
        {"initial capitals", "hOLA  mUNDO", {}, "", "", "", "", "", 1, R + "Hola  Mundo" + R + R + R},
    };
    for (const Decorate& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decorateRoomMessage(c.says, c.ornaments, c.bold, c.underline, c.italic, c.color1, c.color2, c.style),
                  c.expected);
    }
}

TEST(Composer, CaseStylesAndRandomColours)
{
    EXPECT_EQ(ApplyCaseStyle(QStringLiteral("hOLA  mUNDO"), 0), QStringLiteral("hOLA  mUNDO"));
    EXPECT_EQ(ApplyCaseStyle(QStringLiteral("hOLA  mUNDO"), 1), QStringLiteral("Hola  Mundo"));
    EXPECT_EQ(ApplyCaseStyle(QStringLiteral("hOLA  mUNDO"), 2), QStringLiteral("hola  mundo"));
    // Style 1 also drops the outer blanks, and style 3 gives an empty string.
    EXPECT_EQ(ApplyCaseStyle(QStringLiteral(" a "), 1), QStringLiteral("A"));
    EXPECT_EQ(ApplyCaseStyle(QStringLiteral("x"), 3), QString());

    // Each word is followed by a colour code starting at 02. Each letter is preceded by a code
    // starting at 01, and one more code follows the final letter.
    EXPECT_EQ(ColorizeWords(QStringLiteral("a b")), "a" + C + "02 b" + C + "03 ");
    EXPECT_EQ(ColorizeLetters(QStringLiteral("ab")), C + "01a" + C + "02b" + C + "02");
    // The thirteenth word is followed by colour 1 again; 8 and 9 never occur.
    const QString words = ColorizeWords(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14"));
    const QStringList pieces = words.split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(pieces[12].endsWith(C + "01"));
    EXPECT_FALSE(words.contains(C + "08"));
    EXPECT_FALSE(words.contains(C + "09"));
}

TEST(Composer, PickerCodesAndCopies)
{
    // Picker entry n gives colour n - 1, so 1 is 00, 16 is 15, and background entry 11 is 10.
    // Entry 17 is beyond the picker and gives no code.
    EXPECT_EQ(foreColorCode(1), C + "00");
    EXPECT_EQ(foreColorCode(16), C + "15");
    EXPECT_EQ(foreColorCode(17), QString());
    EXPECT_EQ(backColorCode(11), C + "0,10");
    EXPECT_EQ(backColorCode(17), QString());
    // The main view adds a closing font tag and a blank after the text that the room view leaves
    // out.
    EXPECT_EQ(localCopy(QStringLiteral("pepe"), QStringLiteral("X"), 4, CopyView::Main),
              QStringLiteral("<font size=4 fase=arial color=Navy><b> pepe </font> : </b>X</font> <font size=4 fase=arial>"));
    EXPECT_EQ(localCopy(QStringLiteral("pepe"), QStringLiteral("X"), 3, CopyView::Room),
              QStringLiteral("<font size=3 fase=arial color=Navy><b> pepe </font> : </b>X<font size=3 fase=arial>"));
    EXPECT_EQ(mention(QStringLiteral("ana")), C + "04 (]" + C + "07 ana " + C + "04[)" + C + "01 ");
    EXPECT_EQ(gridCellCode(7), C + "07");
}

TEST(CommandLine, Preparecommand)
{
    // A leading slash is dropped. /MSG in any case becomes PRIVMSG with the target and the rest
    // after a colon, and only the one blank after the target is consumed. Blank input gives an
    // empty command.
    const std::pair<const char*, const char*> cases[] = {
        {"/JOIN #sala", "JOIN #sala"},
        {"JOIN #sala", "JOIN #sala"},
        {"/MSG ana hola que tal", "PRIVMSG ana :hola que tal"},
        {"/msg ana", "PRIVMSG ana :"},
        {"/msg s hola", "PRIVMSG s :hola"},
        {"/msg ana  dos blancos", "PRIVMSG ana : dos blancos"},
        {"/silence +ana", "silence +ana"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Preparecommand(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
}

TEST(MainComposer, StyleButtonsStoreTheirCodes)
{
    quibra::test::FakeClock clock;
    MainComposer composer(clock);
    quibra::config::UserSettings settings;
    // Each toggle writes its code into the given settings or clears it again. The bold caption
    // shows "-" while bold is on and "N" while it is off.
    composer.toggleBold(settings);
    EXPECT_EQ(settings.Bold, B);
    EXPECT_EQ(composer.boldCaption(), QStringLiteral("-"));
    composer.toggleBold(settings);
    EXPECT_EQ(settings.Bold, QString());
    EXPECT_EQ(composer.boldCaption(), QStringLiteral("N"));
    composer.toggleItalic(settings);
    EXPECT_EQ(settings.Ital, I);
    composer.toggleUnderline(settings);
    EXPECT_EQ(composer.codes().Underline, U);
}

TEST(MainComposer, MixCyclesEntriesOneToFifteenThenOneEmptyTick)
{
    quibra::test::FakeClock clock;
    MainComposer composer(clock);
    composer.toggleForeMix();
    EXPECT_EQ(composer.foreMixCaption(), QStringLiteral("Stop"));
    QList<int> seen;
    // Each kCycleIntervalMs tick moves the text colour entry on: 1 through 15, then one tick at 0,
    // then 1 again.
    for (int i = 0; i < 17; ++i) {
        clock.advance(MainComposer::kCycleIntervalMs);
        seen.append(composer.foreEntry());
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}));
    // Stopping freezes the entry, and the text colour code stays the one for that entry.
    composer.toggleForeMix();
    clock.advance(1000);
    EXPECT_EQ(composer.foreEntry(), 1);  // stopped: stays
    EXPECT_EQ(composer.codes().ForeColor, foreColorCode(1));
}

TEST(MainComposer, ReConfiguraAndStoreAfterSending)
{
    quibra::test::FakeClock clock;
    MainComposer composer(clock);
    quibra::config::UserSettings s;
    s.Bold = B;
    s.ColorIzquierdo = QStringLiteral("4");
    s.ColorDerecho = QStringLiteral("0");  // the bar already stands at 0: no colour
    s.ColorCentral = 5;
    s.AdornoIzquierdo = QStringLiteral("*");
    // ColorCentral 5 yields code 04, the same as picker entry 5.
    composer.ReConfigura(s);
    EXPECT_EQ(composer.codes().Bold, B);
    EXPECT_EQ(composer.codes().LeftColor, C + "04");
    EXPECT_EQ(composer.codes().RightColor, QString());
    EXPECT_EQ(composer.codes().ForeColor, C + "04");
    EXPECT_EQ(composer.ornaments().left, QStringLiteral("*"));
    quibra::config::UserSettings out;
    // chooseBack sets the background entry that storeAfterSending writes to ColorFondo, alongside
    // the unchanged text colour and left ornament.
    composer.chooseBack(3);
    composer.storeAfterSending(out);
    EXPECT_EQ(out.ColorCentral, 5);
    EXPECT_EQ(out.ColorFondo, 3);
    EXPECT_EQ(out.AdornoIzquierdo, QStringLiteral("*"));
}

}  // namespace
