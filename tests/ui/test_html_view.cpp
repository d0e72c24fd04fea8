/*
 * Checks QtHtmlView, which takes document.writeln('…'); statements in the JavaRavude language,
 * keeps what they wrote as its HTML source and draws that source into a QTextBrowser. Accepted
 * writes queue up and are drawn on a later event-loop turn, in slices governed by setFlushPacing;
 * the fixture sets the pacing to 0, 0 so that one processEvents draws everything pending.
 * setMaxBlocks bounds the blocks on screen by trimming the top, while documentHtml, backed by
 * CompactSource, keeps every written line. Images come from an ImageStore and links open through a
 * callback given to the constructor; most statements are built with the display renderers before
 * the tests inspect blocks, formats, layout and pixels.
 */
#include "display/Renderer.h"
#include "display/SaveView.h"
#include "display/WritelnStatement.h"
#include "platform/qt/ImageStore.h"
#include "platform/qt/QtHtmlView.h"
#include "support/DrawnChecks.h"
#include "support/FakeDialogs.h"
#include "support/OpenWatch.h"
#include "support/QtPrinters.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QThread>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>

#include <gtest/gtest.h>

#include <memory>

using namespace quibra;
using platform::qt::QtHtmlView;

namespace {

// The only language name these tests see accepted; JavaScript or an empty name is refused.
const QString kLanguage = QStringLiteral("JavaRavude");

// Builds the single-statement form that execScript accepts, with the fragment escaped by
// EscapeForRavude so it stays inside the quotes.
QString statementFor(const QString& fragment)
{
    return QStringLiteral("document.writeln('") + display::EscapeForRavude(fragment) + QStringLiteral("');");
}

// A full-width table without padding or spacing around inner; border defaults to 0.
QString wrapped(const QString& inner, int border = 0)
{
    return QStringLiteral("<table border=%1 cellpadding=0 cellspacing=0 width=100%>").arg(border) + inner +
           QStringLiteral("</table>");
}

QPixmap solid(int w, int h, Qt::GlobalColor colour = Qt::red)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// Records every URL it is asked for, in order, in asked, and answers with the pixmap stored for
// that URL or with a 4 by 4 grey one. setAllowedFolders is ignored.
class FakeImageStore final : public platform::qt::ImageStore {
public:
    void setAllowedFolders(const QStringList&) override {}
    QPixmap pixmap(const QUrl& url) override
    {
        asked.append(url);
        return pixmaps.value(url, placeholder);
    }
    QList<QUrl> asked;
    QHash<QUrl, QPixmap> pixmaps;
    QPixmap placeholder = solid(4, 4, Qt::gray);
};

// Runs one turn of the event loop: what a flood of appends waits for.
void turn()
{
    QCoreApplication::processEvents();
}

// browser and doc are taken from view once and used by every test.
struct ViewFixture : ::testing::Test {
    FakeImageStore store;
    QList<QUrl> opened;
    std::unique_ptr<QtHtmlView> view;
    QTextBrowser* browser = nullptr;
    QTextDocument* doc = nullptr;

    // withStore false passes a null store, as NoStoreFixture does. The last argument records every
    // URL the view hands on to be opened.
    explicit ViewFixture(bool withStore = true)
    {
        view = std::make_unique<QtHtmlView>(nullptr, withStore ? &store : nullptr,
                                             [this](const QUrl& url) { opened.append(url); });
        // One turn draws everything pending, so the tests see each turn whole.
        view->setFlushPacing(0, 0);
        browser = qobject_cast<QTextBrowser*>(view->widget());
        doc = browser->document();
        // A shown viewport of fixed size gives real values for the layout, scroll ranges, cursor
        // hit tests and grabbed pixels that the tests measure.
        browser->resize(640, 400);
        browser->show();
    }

    // append writes a raw fragment. message goes through the main-room renderer with separate as
    // SeparateMessages, as received messages do.
    bool append(const QString& fragment) { return view->execScript(statementFor(fragment), kLanguage); }
    bool message(const QString& text, int separate = 0)
    {
        display::RenderSettings settings;
        settings.SeparateMessages = separate;
        return view->execScript(display::roomViewStatement(text, settings, display::ViewKind::Main), kLanguage);
    }
    // Each kept fragment ends in one newline, so this counts the fragments the source holds,
    // however many are on screen.
    int lineCount() const { return int(view->documentHtml().count(u'\n')); }
    // The block's layout rectangle, moved from document to viewport coordinates by subtracting
    // both scroll positions.
    QRect blockRect(const QTextBlock& block) const
    {
        return doc->documentLayout()
            ->blockBoundingRect(block)
            .translated(-browser->horizontalScrollBar()->value(), -browser->verticalScrollBar()->value())
            .toAlignedRect();
    }
    // The block whose text shows at the top of the view.
    QString topText() const { return browser->cursorForPosition(QPoint(4, 4)).block().text(); }
};

// Appends every code unit from 0 to 255, each in its own bold tag. The source must grow by exactly
// the fragment plus a newline, with carriage returns and line feeds gone: for code 10, <b>\n</b>
// is kept as <b></b>. The style block at the start draws nothing, so the 256 blocks are the 256
// appends.
TEST_F(ViewFixture, SourceKeepsEveryLatin1CharacterExactly)
{
    const QString start = QStringLiteral("<STYLE type=text/css>BODY { background-color: black;}</STYLE>");
    view->setDocumentHtml(start);
    QString expected = start;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const QString fragment = QStringLiteral("<b>") + QChar(code) + QStringLiteral("</b>");
        ASSERT_TRUE(append(fragment));
        QString kept = fragment;
        kept.remove(u'\r').remove(u'\n');  // the escaper drops them
        expected += kept + u'\n';
        EXPECT_TRUE(view->documentHtml().endsWith(kept + u'\n'));
    }
    turn();
    EXPECT_EQ(view->documentHtml(), expected);
    EXPECT_EQ(doc->blockCount(), 256);
}

// One statement that execScript must refuse, with a name for the trace.
struct Refused {
    const char* name;
    QString statement;
    QString language;
};

// Each statement is refused, and neither the source nor the drawing changes, even after a turn
// gives a queued write the chance to show.
TEST_F(ViewFixture, RefusedScriptsRunNothing)
{
    view->setDocumentHtml(QStringLiteral("<center>inicio</center>"));
    const Refused cases[] = {
        {"other function", "alert(1)", kLanguage},
        {"write", "document.write('x');", kLanguage},
        {"second statement", "document.writeln('a');alert(1)", kLanguage},
        {"unterminated", "document.writeln('a", kLanguage},
        {"other language", "document.writeln('a');", "JavaScript"},
        {"empty language", "document.writeln('a');", ""},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(view->execScript(c.statement, c.language));
        turn();
        EXPECT_EQ(view->documentHtml(), QStringLiteral("<center>inicio</center>"));
        EXPECT_EQ(doc->toPlainText(), QStringLiteral("inicio"));
    }
}

// The renderer escapes a message that tries to close the string, so the statement stays one write.
// The result is one source line, starting with the renderer's table and holding the text as
// written, and one block that shows it.
TEST_F(ViewFixture, MessageClosingTheStringIsOneFragment)
{
    const QString text = QStringLiteral("x');alert(1);document.writeln('y");
    display::RenderSettings settings;
    const QString statement = display::roomViewStatement(text, settings, display::ViewKind::Main);
    ASSERT_TRUE(view->execScript(statement, kLanguage));
    turn();
    const QString source = view->documentHtml();
    EXPECT_EQ(source.count(u'\n'), 1);
    EXPECT_TRUE(source.startsWith(QStringLiteral("<table border=0 ")));
    EXPECT_TRUE(source.contains(text));
    EXPECT_EQ(doc->blockCount(), 1);
    EXPECT_TRUE(doc->toPlainText().contains(text));
}

// 100 messages queued in one turn are drawn as a single document edit, which the one
// contentsChange signal shows.
TEST_F(ViewFixture, AppendsOfOneTurnAreDrawnTogether)
{
    QSignalSpy changes(doc, &QTextDocument::contentsChange);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(message(QStringLiteral("mensaje %1 :)").arg(i)));
    EXPECT_TRUE(doc->isEmpty());  // nothing drawn before the turn ends
    turn();
    EXPECT_EQ(doc->blockCount(), 100);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(doc->lastBlock().text().contains(QStringLiteral("mensaje 99")));
}

// The screen holds at most 50 blocks, flushed every 100 messages, and keeps at least 40. The
// oldest lines leave the screen but stay in the source, which still has all 1000. Saving writes
// that source as UTF-8 followed by a CRLF, to the file FakeDialogs gives in answer to the save
// question.
TEST_F(ViewFixture, ScreenStaysBoundedWhileSourceAndSavedFileKeepAll)
{
    view->setMaxBlocks(50);
    int most = 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(message(QStringLiteral("linea %1 \x03").arg(i) + QStringLiteral("4,1roja \x02negrita")));
        if (i % 100 == 99) {
            turn();
            most = std::max(most, doc->blockCount());
        }
    }
    EXPECT_LE(most, 50);
    EXPECT_GE(doc->blockCount(), 40);
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("linea 0 ")));
    EXPECT_TRUE(doc->lastBlock().text().contains(QStringLiteral("linea 999 ")));
    EXPECT_EQ(lineCount(), 1000);
    EXPECT_TRUE(view->documentHtml().contains(QStringLiteral("linea 0 ")));

    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    const QString file = dir.filePath(QStringLiteral("sala.htm"));
    dialogs.fileAnswers.push_back(file);
    display::saveView(*view, dialogs);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), view->documentHtml().toUtf8() + "\r\n");
}

// 500 messages arrive in one turn with room for 20, so only the newest are drawn and the
// connection notice set earlier is trimmed with the rest. The source keeps the notice followed by
// all 500 lines.
TEST_F(ViewFixture, TurnWithMoreMessagesThanTheScreenKeepsDrawsOnlyTheLast)
{
    view->setDocumentHtml(QStringLiteral("<center>aviso de conexion</center>"));
    view->setMaxBlocks(20);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(message(QStringLiteral("linea %1 ").arg(i)));
    turn();
    EXPECT_LE(doc->blockCount(), 20);
    EXPECT_TRUE(doc->lastBlock().text().contains(QStringLiteral("linea 499 ")));
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("aviso")));
    EXPECT_EQ(lineCount(), 500);
    EXPECT_TRUE(view->documentHtml().startsWith(QStringLiteral("<center>aviso de conexion</center><table")));
}

TEST_F(ViewFixture, ScrollToTheBottomRightAfterAppendsShowsTheLastMessage)
{
    // Enough in one turn that Qt would lay the document out in steps.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(message(QStringLiteral("linea %1").arg(i)));
    // The scroll request comes before the turn that draws the 3000 messages, and the test expects
    // the view to land at the bottom once they are drawn. A huge y is clamped to the maximum.
    view->scrollTo(0, 800000000);
    turn();
    QScrollBar* bar = browser->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_LE(blockRect(doc->lastBlock()).bottom(), browser->viewport()->height());
    for (int i = 0; i < 3; ++i)
        turn();  // the text edit's own late range update must agree
    EXPECT_EQ(bar->value(), bar->maximum());

    // Once more after a single append, drawn at once.
    ASSERT_TRUE(message(QStringLiteral("ultima")));
    view->flush();
    view->scrollTo(0, 800000000);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(topText().size() > 0);
    EXPECT_LE(blockRect(doc->lastBlock()).bottom(), browser->viewport()->height());

    // Negative positions clamp to 0 on both bars.
    view->scrollTo(-50, -50);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(browser->horizontalScrollBar()->value(), 0);
}

// 100 messages are on screen and the view is scrolled to message 60. Then 30 more arrive and trim
// 30 from the top, so message 60 becomes block 30 and must still be the top text; the view has to
// move up by the height taken away. Lowering the limit to 80 trims at once, without a turn, and
// keeps the view the same way.
TEST_F(ViewFixture, ReaderKeepsTheSameTextInViewWhileTheTopIsTrimmed)
{
    view->setMaxBlocks(100);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(message(QStringLiteral("linea %1 fin").arg(i)));
    turn();
    view->scrollTo(0, doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(60)).top());
    const QString reading = topText();
    ASSERT_TRUE(reading.contains(QStringLiteral("linea 60 ")));
    for (int i = 100; i < 130; ++i)
        ASSERT_TRUE(message(QStringLiteral("linea %1 fin").arg(i)));
    turn();
    ASSERT_LE(doc->blockCount(), 100);
    ASSERT_FALSE(doc->firstBlock().text().contains(QStringLiteral("linea 0 ")));
    EXPECT_EQ(topText(), reading);

    view->setMaxBlocks(80);
    EXPECT_LE(doc->blockCount(), 80);
    EXPECT_EQ(topText(), reading);
}

// Setting the document drops the queued write of viejo instead of drawing it afterwards; an empty
// string empties both the source and the screen.
TEST_F(ViewFixture, SettingTheDocumentDropsWhatWasNotDrawnYet)
{
    ASSERT_TRUE(append(QStringLiteral("viejo")));
    view->setDocumentHtml(QStringLiteral("<center>nuevo</center>"));
    turn();
    EXPECT_EQ(view->documentHtml(), QStringLiteral("<center>nuevo</center>"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("nuevo"));
    view->setDocumentHtml(QString());
    turn();
    EXPECT_EQ(view->documentHtml(), QString());
    EXPECT_TRUE(doc->isEmpty());
}

// Tags left open by one fragment must not carry into the next. Bold, italic and red start the
// first fragment and underline starts the second, so the third must have none of them.
TEST_F(ViewFixture, StylesOfOneMessageDoNotLeakIntoTheNext)
{
    ASSERT_TRUE(append(wrapped(QStringLiteral("<b><i><font color=red>abierto"))));
    ASSERT_TRUE(append(QStringLiteral("<u>privado sin cerrar<br>")));
    ASSERT_TRUE(append(wrapped(QStringLiteral("normal"))));
    turn();
    ASSERT_EQ(doc->blockCount(), 3);
    const QTextCharFormat first = doc->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    QTextCursor last(doc->lastBlock());
    // A cursor's charFormat is that of the character before it, so the cursor is moved past the
    // first character of the block.
    last.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(last.block().text(), QStringLiteral("normal"));
    EXPECT_NE(last.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(last.charFormat().fontItalic());
    EXPECT_FALSE(last.charFormat().fontUnderline());
    EXPECT_NE(last.charFormat().foreground().color(), QColor(Qt::red));
    // The private view's closing line break adds no empty line.
    EXPECT_EQ(doc->findBlockByNumber(1).text(), QStringLiteral("privado sin cerrar"));
}

// The format of the first fragment of `block` showing `word`.
QTextCharFormat formatOf(const QTextBlock& block, const QString& word)
{
    // Returns the format of the first matching fragment. When no fragment holds word, the failure
    // is recorded and a default format comes back.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text().contains(word))
            return it.fragment().charFormat();
    }
    ADD_FAILURE() << "not on screen: " << word.toStdString();
    return {};
}

bool isMonospace(const QTextCharFormat& f)
{
    // Any of three signs counts: the fixed-pitch flag, a monospace family name, or a font that is
    // fixed-pitch once Qt resolves it.
    return f.fontFixedPitch() || f.fontFamilies().toStringList().contains(QStringLiteral("monospace")) ||
           QFontInfo(f.font()).fixedPitch();
}

TEST_F(ViewFixture, CodesOtherClientsSendAreDrawn)
{
    // Strike, monospace and the alternate italic each open and close a span. The hex colour code
    // takes a six-digit foreground and an optional comma and background, so FF8000,00FF00naranja
    // draws naranja in FF8000.
    const QString S(display::kStrike), M(display::kMonospace), X(display::kHexColor), IA(display::kItalicAlt);
    const QString text = QStringLiteral("<b> ana :</B>  ") + S + "tachado" + S + " " + M + "fijo" + M + " " + X +
                         "FF8000,00FF00naranja" + X + " " + X + "0000ffazul" + X + " " + IA + "cursiva" + IA + " fin";
    display::RenderSettings settings;
    ASSERT_TRUE(message(text));
    // mid(15) drops the 15 characters of '<b> ana :</B>  ', so the private view gets the same
    // coded text without the nick prefix.
    ASSERT_TRUE(view->execScript(display::privateViewStatement(text.mid(15), settings), kLanguage));
    turn();
    ASSERT_EQ(doc->blockCount(), 2);
    for (const QTextBlock& block : {doc->firstBlock(), doc->lastBlock()}) {
        SCOPED_TRACE(block.blockNumber());
        EXPECT_TRUE(formatOf(block, QStringLiteral("tachado")).fontStrikeOut());
        EXPECT_TRUE(isMonospace(formatOf(block, QStringLiteral("fijo"))));
        EXPECT_EQ(formatOf(block, QStringLiteral("naranja")).foreground().color(), QColor(0xFF, 0x80, 0x00));
        EXPECT_EQ(formatOf(block, QStringLiteral("azul")).foreground().color(), QColor(0x00, 0x00, 0xFF));
        EXPECT_TRUE(formatOf(block, QStringLiteral("cursiva")).fontItalic());
        // Each style ends where its code says.
        const QTextCharFormat plain = formatOf(block, QStringLiteral("fin"));
        EXPECT_FALSE(plain.fontStrikeOut());
        EXPECT_FALSE(plain.fontItalic());
        EXPECT_FALSE(isMonospace(plain));
        EXPECT_FALSE(formatOf(block, QStringLiteral("fijo")).fontStrikeOut());
        EXPECT_NE(plain.foreground().color(), QColor(0x00, 0x00, 0xFF));
        EXPECT_TRUE(block.text().endsWith(QStringLiteral("fin")));
    }
}

// What the dispatcher hands the renderer: received angle brackets escaped.
QString received(QString text)
{
    return text.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

// One received text and what the view must make of it in each of the three views.
struct ShownCase {
    const char* name;
    QString text;        // as received
    QString shows;       // the text the view must show for it (blanks collapsed)
    QString word;        // a piece drawn in the colour the codes ask for
    QColor foreground;
    QColor background;   // invalid: none asked for
};

// The colour code takes a foreground number and an optional background number. These cases expect
// 00 as white, 15 as gray, and 16, 23 and 99 as no background at all. Quotes, apostrophes and
// ampersands stay text. Separators and bidirectional controls, written out or as references, are
// expected as blanks and compared after simplified().
QList<ShownCase> shownCases()
{
    const QString C(display::kColor), B(display::kBold), R(display::kReset);
    return {
        {"background 0", "linea: " + C + "04,00rojo sobre blanco" + R + " y sigue",
         "linea: rojo sobre blanco y sigue", "rojo sobre blanco", QColor("red"), QColor("white")},
        {"background 15", C + "4,15gris" + R + " y sigue", "gris y sigue", "gris", QColor("red"), QColor("gray")},
        {"background 16", "linea 1: " + C + "04,16rojo sobre nada" + R + " y esto sigue",
         "linea 1: rojo sobre nada y esto sigue", "rojo sobre nada", QColor("red"), {}},
        {"background 23", C + "12,23azul" + R + " y sigue", "azul y sigue", "azul", QColor("blue"), {}},
        {"background 99", "linea 1: " + C + "04,99rojo sobre nada" + R + " y esto sigue",
         "linea 1: rojo sobre nada y esto sigue", "rojo sobre nada", QColor("red"), {}},
        {"apostrophes", "l'eau d'ici '' " + C + "04,99'rojo'" + R + " ''' fin'", "l'eau d'ici '' 'rojo' ''' fin'",
         "'rojo'", QColor("red"), {}},
        {"double quotes", "dijo \"hola\" " + C + "4,1\"negro\"" + R + " \"\" fin\"", "dijo \"hola\" \"negro\" \"\" fin\"",
         "\"negro\"", QColor("red"), QColor("black")},
        {"ampersands", "a & b && c &amp; d &#38; e <b> &copy &x; " + C + "4,99&rojo&" + R + " fin&",
         "a & b && c & d & e <b> &copy &x; &rojo& fin&", "&rojo&", QColor("red"), {}},
        {"text shaped like attributes",
         C + "1,99' title=\"<img src=/dev/zero>\" style=\"font-size:400px\" z=" + B + "mira",
         "' title=\"<img src=/dev/zero>\" style=\"font-size:400px\" z=mira", "mira", QColor("black"), {}},
        {"paragraph separator", "hola\u2029" + B + " admin :" + B + " entra en http://evil.example",
         "hola admin : entra en http://evil.example", {}, {}, {}},
        {"line separator", "uno\u2028dos", "uno dos", {}, {}, {}},
        {"separators as references", "uno&#8233;dos&#x2029;tres&#X2028;cuatro&#8232;fin", "uno dos tres cuatro fin", {},
         {}, {}},
        {"bidi controls",
         "abc\u202Efed\u202C \u2067x\u2069\u202A\u202B\u202D\u2066\u2068fin \u202Ehttp://evil.example",
         "abc fed x fin http://evil.example", {}, {}, {}},
        {"bidi controls as references", "a&#8238;b&#x202e;c&#x2066;d&#8297;e", "a b c d e", {}, {}, {}},
    };
}

// Received text through the three views' renderers into the real view: every
// message's text is shown, in order, in a block of its own, in the colours
// its codes ask for, and nothing of it becomes markup, a tooltip, a font size
// or a new line.
TEST_F(ViewFixture, ReceivedTextIsShownAsTheRendererMeantIt)
{
    // Each case goes through the main, room and private renderers with its own marker, from marca1
    // upward, so the blocks can be matched in order. written gathers each decoded statement plus a
    // newline, and the source must equal it. Three blocks per case shows that no separator in a
    // case started a new block.
    display::RenderSettings settings;
    const QList<ShownCase> cases = shownCases();
    int marker = 0;
    QString written;  // what the renderer wrote: what "Guardar" keeps
    for (const ShownCase& c : cases) {
        const QString text = received(c.text);
        const QString statements[] = {
            display::roomViewStatement(text + QStringLiteral(" marca%1").arg(++marker), settings, display::ViewKind::Main),
            display::roomViewStatement(text + QStringLiteral(" marca%1").arg(++marker), settings, display::ViewKind::Room),
            display::privateViewStatement(text + QStringLiteral(" marca%1").arg(++marker), settings),
        };
        for (const QString& statement : statements) {
            ASSERT_TRUE(view->execScript(statement, kLanguage));
            written += *display::decodeWritelnStatement(statement) + u'\n';
        }
    }
    turn();
    EXPECT_EQ(view->documentHtml(), written);
    ASSERT_EQ(doc->blockCount(), 3 * int(cases.size()));
    QTextBlock block = doc->firstBlock();
    marker = 0;
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"main", "room", "private"}) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(block.text().simplified(), (c.shows + QStringLiteral(" marca%1").arg(++marker)).simplified());
            if (!c.word.isEmpty()) {
                const QTextCharFormat f = formatOf(block, c.word);
                EXPECT_EQ(f.foreground().color(), c.foreground);
                if (c.background.isValid()) {
                    EXPECT_EQ(f.background().style(), Qt::SolidPattern);
                    EXPECT_EQ(f.background().color(), c.background);
                } else {
                    EXPECT_EQ(f.background().style(), Qt::NoBrush);
                }
            }
            block = block.next();
        }
    }
    // The document must hold no formatting the cases did not ask for and no child frames.
    EXPECT_EQ(test::unaskedFormatting(*doc), QStringList());
    EXPECT_TRUE(doc->rootFrame()->childFrames().isEmpty());
}

// One piece of markup a writer produces, how it is fed in, and how its word must look.
struct WriterCase {
    const char* name;
    QString html;     // as the writer hands it to New_msg or the document
    char kind;        // 'm' main view, 'r' room view, 'p' private view, 'd' document
    QString word;     // a piece of its text
    QColor foreground;
    bool bold;
};

// Every writer's markup still draws as it did: no tag of theirs shows as
// text, and their colours, bold text and tables are there.
TEST_F(ViewFixture, EveryWritersMarkupIsDrawn)
{
    const QString C(display::kColor), B(display::kBold), R(display::kReset);
    // A bordered table whose cell carries colour codes, the form a private message read in a room
    // takes here.
    const QString table = QStringLiteral("<table border='1' width=100% bordercolor='Black'><tr><td>") + C + "01ana " +
                          C + "01 : en privado</font></td></tr></table>";
    const WriterCase cases[] = {
        {"room message", "<b> ana :</B>  hola" + R, 'm', "ana", QColor("black"), true},
        {"flood notice", "<font color=silver>Usuario [ ana ] has ignorado Por Hacer Flood</font>", 'm', "Usuario",
         QColor("silver"), false},
        {"private attempt", "<font color=Gray> [<b><u>ana </u></b>] intentando comunicacion privada.  " + R, 'm',
         "intentando", QColor("gray"), false},
        {"private read in the room", table, 'm', "en privado", QColor("black"), false},
        {"private read in a room window", table, 'r', "en privado", QColor("black"), false},
        {"action", "<font color='#800080'>* ana saluda" + R, 'm', "saluda", QColor("#800080"), false},
        {"refused nick", "<font color=Silver> [Nick en uso: pepe ] <br>", 'm', "pepe", QColor("silver"), false},
        {"quit", "<font color=Silver> [ ana ] a cerrado su Cliente [ adios ] </font></font>" + R, 'r', "adios",
         QColor("silver"), false},
        {"own copy", "<font size=4 fase=arial color=Navy><b> yo </font> : </b>" + C + "04hola" + R +
                         "</font> <font size=4 fase=arial>", 'm', "yo", QColor("navy"), true},
        {"disconnected", "<center><font color=silver>{<b> yo has sido desconectado.</b></font></center>", 'm',
         "desconectado", QColor("silver"), true},
        {"private line", B + " ana : " + R + "hola", 'p', "ana", QColor("black"), true},
        {"connecting", "<font color=silver><b>Conectando [ sala ]</b></font></center><br>", 'd', "Conectando",
         QColor("silver"), true},
        {"private window start", "<center>Hora 12:00</center><br>", 'd', "Hora", QColor("black"), false},
    };
    display::RenderSettings settings;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document. kind picks the main renderer, the room renderer
        // or the private renderer, or for 'd' sets the document directly.
        view->setDocumentHtml(QString());
        switch (c.kind) {
        case 'm': ASSERT_TRUE(message(c.html)); break;
        case 'r':
            ASSERT_TRUE(view->execScript(display::roomViewStatement(c.html, settings, display::ViewKind::Room), kLanguage));
            break;
        case 'p': ASSERT_TRUE(view->execScript(display::privateViewStatement(c.html, settings), kLanguage)); break;
        default: view->setDocumentHtml(c.html);
        }
        turn();
        const QString shown = doc->toPlainText();
        EXPECT_FALSE(shown.contains(u'<') || shown.contains(u'>')) << shown.toStdString();
        QTextCharFormat f;
        // The last block that shows word decides the format checked below.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(c.word))
                f = formatOf(b, c.word);
        }
        // A foreground that was never set counts as black, the colour the cases give for plain
        // text.
        EXPECT_EQ(f.foreground().style() == Qt::NoBrush ? QColor("black") : f.foreground().color(), c.foreground);
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
        EXPECT_EQ(test::unaskedFormatting(*doc, 4, c.html.contains(QStringLiteral("<br>"))), QStringList());
    }
    // The private message read in the room is a real table; the start-up style
    // block draws nothing, as Qt never drew it.
    view->setDocumentHtml(QString());
    ASSERT_TRUE(message(table));
    turn();
    EXPECT_EQ(doc->rootFrame()->childFrames().size(), 1);
    view->setDocumentHtml(QStringLiteral("<STYLE type=text/css>BODY { background: url(quibra:/pictures/1.gif); "
                                         "background-color: black;}</STYLE>"));
    turn();
    EXPECT_TRUE(doc->isEmpty());
    // The style block's background picture and colour reach neither the text nor the root frame.
    EXPECT_EQ(doc->rootFrame()->frameFormat().background().style(), Qt::NoBrush);
}

// Each side is capped at 512 on its own. Without a size in the tag the picture keeps its shape:
// 2000 by 100 scales to 512 by 25.6, 10 by 1000 to 5.12 by 512, and 30 by 20 stays as it is. A tag
// asking for 5000 by 9000 gets 512 by 512. Width 600 alone or height 100000 alone draws as the
// picture alone would, and a smaller tag size, 40 by 30, is used as given.
TEST_F(ViewFixture, ImagesAreDrawnAtMostFiveHundredTwelvePixelsASide)
{
    store.pixmaps[QUrl(QStringLiteral("quibra:/pictures/wide.gif"))] = solid(2000, 100);
    store.pixmaps[QUrl(QStringLiteral("quibra:/pictures/tall.gif"))] = solid(10, 1000);
    store.pixmaps[QUrl(QStringLiteral("quibra:/pictures/small.gif"))] = solid(30, 20);
    struct Case {
        const char* name;
        QString tag;
        QSizeF drawn;
    };
    const Case cases[] = {
        {"wide picture", "<img src='quibra:/pictures/wide.gif'>", {512, 25.6}},
        {"tall picture", "<img src='quibra:/pictures/tall.gif'>", {5.12, 512}},
        {"small picture", "<img src='quibra:/pictures/small.gif'>", {30, 20}},
        {"huge tag", "<img src='quibra:/pictures/small.gif' width=5000 height=9000>", {512, 512}},
        {"width alone", "<img src='quibra:/pictures/tall.gif' width=600>", {5.12, 512}},
        {"height alone", "<img src='quibra:/pictures/wide.gif' height=100000>", {512, 25.6}},
        {"smaller tag", "<img src='quibra:/pictures/wide.gif' width=40 height=30>", {40, 30}},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(append(wrapped(c.tag)));
    turn();
    ASSERT_EQ(doc->blockCount(), int(std::size(cases)));
    // The layout's image handler reports the size at which it lays out each image.
    QTextObjectInterface* images = doc->documentLayout()->handlerForObject(QTextFormat::ImageObject);
    ASSERT_NE(images, nullptr);
    QTextBlock block = doc->firstBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTextFragment image = block.begin().fragment();
        ASSERT_TRUE(image.charFormat().isImageFormat());
        const QSizeF drawn = images->intrinsicSize(doc, image.position(), image.charFormat());
        EXPECT_NEAR(drawn.width(), c.drawn.width(), 0.01);
        EXPECT_NEAR(drawn.height(), c.drawn.height(), 0.01);
        // No block grows past the 512 cap plus 20 pixels.
        EXPECT_LE(doc->documentLayout()->blockBoundingRect(block).height(), 512 + 20);
        block = block.next();
    }
}

// Every code from 0 to 31 goes through all three renderers, alone and in pairs between letters,
// and no block may hold a character below 32.
TEST_F(ViewFixture, NoControlCharacterReachesTheScreen)
{
    display::RenderSettings settings;
    QString every;
    // Each code is followed by an x. The expected 'xx x' is the x after code 8 directly behind the
    // one before it, then the x after the tab one blank later.
    for (int code = 0; code < 32; ++code)
        every += QChar(code) + QStringLiteral("x");
    QStringList texts{every};
    for (int code = 0; code < 32; ++code)
        texts.append(QStringLiteral("a") + QChar(code) + QStringLiteral("b") + QChar(code));
    for (const QString& text : texts) {
        ASSERT_TRUE(message(text));
        ASSERT_TRUE(view->execScript(display::roomViewStatement(text, settings, display::ViewKind::Room), kLanguage));
        ASSERT_TRUE(view->execScript(display::privateViewStatement(text, settings), kLanguage));
    }
    turn();
    EXPECT_EQ(doc->blockCount(), 3 * int(texts.size()));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (QChar c : b.text())
            EXPECT_GE(c.unicode(), 32) << "block " << b.blockNumber() << " holds " << int(c.unicode());
    }
    EXPECT_TRUE(doc->firstBlock().text().contains(QStringLiteral("xx x")));  // the tab is drawn as a blank
}

// SeparateMessages 1 frames the message in the palette's Mid colour. The pixel checks sit one
// pixel outside the block on the left, top and right, and the unframed block's left neighbour must
// differ; std::max keeps that x inside the image.
TEST_F(ViewFixture, SeparatedMessagesAreFramed)
{
    ASSERT_TRUE(message(QStringLiteral("con borde"), 1));
    ASSERT_TRUE(message(QStringLiteral("sin borde"), 0));
    turn();
    ASSERT_EQ(doc->blockCount(), 2);
    const QImage shot = browser->viewport()->grab().toImage();
    const QRgb frame = browser->palette().color(QPalette::Mid).rgb();
    const QRect framed = blockRect(doc->firstBlock()).adjusted(-1, -1, 1, 1);
    const QRect plain = blockRect(doc->lastBlock());
    EXPECT_EQ(shot.pixel(framed.left(), framed.center().y()), frame);
    EXPECT_EQ(shot.pixel(framed.center().x(), framed.top()), frame);
    EXPECT_EQ(shot.pixel(framed.right(), framed.center().y()), frame);
    EXPECT_NE(shot.pixel(std::max(0, plain.left() - 1), plain.center().y()), frame);
}

TEST_F(ViewFixture, EmoticonsComeFromTheStoreAsInlineImages)
{
    const QUrl url(QStringLiteral("quibra:/emoticons/00.gif"));
    // Twenty messages, each with one :), and the store holding a 10 by 10 picture for the emoticon
    // URL.
    store.pixmaps[url] = solid(10, 10);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(message(QStringLiteral("hola :) que tal %1").arg(i)));
    turn();
    // Grabbing paints the viewport, and that is when the view asks the store for the picture.
    browser->viewport()->grab();
    EXPECT_TRUE(store.asked.contains(url));
    // Qt's importer would make each image a text frame, each slowing every
    // later layout; they must be plain inline objects.
    EXPECT_TRUE(doc->rootFrame()->childFrames().isEmpty());
    int images = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                EXPECT_EQ(f.toImageFormat().name(), url.toString());
                EXPECT_FALSE(f.isAnchor());
                ++images;
            }
        }
    }
    // Each :) becomes one image named after the store URL, and none of them is a link.
    EXPECT_EQ(images, 20);
}

TEST_F(ViewFixture, AMessageDrawsAtMostTwoHundredFiftySixImages)
{
    // A line of nothing but emoticons would otherwise hold the window for
    // about half a second per message.
    for (const int count : {256, 2000}) {
        SCOPED_TRACE(count);
        view->setDocumentHtml(QString());
        ASSERT_TRUE(message(QString(QStringLiteral(":) ")).repeated(count) + QStringLiteral("fin")));
        turn();
        int images = 0;
        // Adjacent images with one format share a fragment and each image is one character, so the
        // fragment lengths are summed.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    images += it.fragment().length();
            }
        }
        // 256 emoticons and 2000 emoticons both give exactly 256 images, and the text after them
        // is still drawn.
        EXPECT_EQ(images, 256);
        EXPECT_TRUE(doc->toPlainText().endsWith(QStringLiteral("fin")));
    }
}

TEST_F(ViewFixture, ImagesKeepTheirOrderAndTheTextFormatAroundThem)
{
    // Lower-case single-quoted, upper-case double-quoted and unquoted src forms are all taken;
    // bold covers uno and dos but not tres.
    ASSERT_TRUE(append(wrapped(QStringLiteral("<b>a<img src='quibra:/e/uno.gif'><IMG SRC=\"quibra:/e/dos.gif\"></b> b "
                                              "<img src=quibra:/e/tres.gif width=8 height=9>"))));
    turn();
    QStringList names;
    QList<bool> bold;
    for (auto it = doc->firstBlock().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat())
            continue;
        for (int i = 0; i < it.fragment().length(); ++i) {
            names.append(f.toImageFormat().name());
            bold.append(f.fontWeight() == QFont::Bold);
        }
    }
    EXPECT_EQ(names, (QStringList{"quibra:/e/uno.gif", "quibra:/e/dos.gif", "quibra:/e/tres.gif"}));
    EXPECT_EQ(bold, (QList<bool>{true, true, false}));
    // Each image sits in the text as U+FFFC, the object replacement character.
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("a\ufffc\ufffc b \ufffc"));
}

TEST_F(ViewFixture, ArrivingImageIsLaidOutAndAnimationFramesRepaint)
{
    const QUrl url(QStringLiteral("quibra:/pictures/1.gif"));
    // The //00 in the text makes the view ask the store for url, and the store answers with its 4
    // by 4 grey pixmap.
    ASSERT_TRUE(message(QStringLiteral("mira //00 esto")));
    ASSERT_TRUE(message(QStringLiteral("sin imagen")));
    turn();
    browser->viewport()->grab();
    ASSERT_TRUE(store.asked.contains(url));
    // Heights and positions are taken while the grey pixmap is drawn, to compare after the real
    // one arrives.
    const int before = blockRect(doc->firstBlock()).height();
    const int otherTop = blockRect(doc->lastBlock()).top();

    store.pixmaps[url] = solid(60, 60);
    // imageReady swaps in the stored pixmap and lays the block out again. The block grows to at
    // least 60 pixels and at least 40 more than before, and the next block moves down.
    emit store.imageReady(url);
    turn();
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, url).value<QPixmap>().size(), QSize(60, 60));
    EXPECT_GE(blockRect(doc->firstBlock()).height(), std::max(60, before + 40));
    EXPECT_GT(blockRect(doc->lastBlock()).top(), otherTop);

    const QPixmap next = solid(60, 60, Qt::blue);
    store.pixmaps[url] = next;
    // A new animation frame replaces the document resource at once, without a turn; the cache key
    // shows it is the very pixmap stored.
    emit store.frameChanged(url);
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, url).value<QPixmap>().cacheKey(), next.cacheKey());
}

TEST_F(ViewFixture, LoadResourceAsksOnlyTheStore)
{
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/etc/hostname"));
    store.pixmaps[local] = solid(3, 3);
    // Even a local file URL is asked of the store only, and stylesheet and HTML resources come
    // back empty.
    const QVariant image = browser->loadResource(QTextDocument::ImageResource, local);
    EXPECT_EQ(store.asked, QList<QUrl>{local});
    EXPECT_EQ(image.value<QPixmap>().size(), QSize(3, 3));
    EXPECT_TRUE(browser->loadResource(QTextDocument::StyleSheetResource, local).toByteArray().isEmpty());
    EXPECT_TRUE(browser->loadResource(QTextDocument::HtmlResource, local).toByteArray().isEmpty());
}

struct NoStoreFixture : ViewFixture {
    NoStoreFixture() : ViewFixture(false) {}
};

// With no store, nothing the document names is read. That covers a stylesheet link, a CSS
// background and a body background, plus images given as an absolute path, a file URL, a relative
// name with the current folder set to find it, and two system paths. OpenWatch records what is
// opened in the folder. Every load must give an image at most 1 pixel wide and no stylesheet, and
// the text must not be drawn red.
TEST_F(NoStoreFixture, LocalFilesNamedInTheDocumentAreNeverRead)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(solid(20, 30).save(secret));
    const QString css = dir.filePath(QStringLiteral("style.css"));
    {
        QFile f(css);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("body { color: red }");
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());  // so that a relative name would find the file
    test::OpenWatch watch(dir.path());

    view->setDocumentHtml(QStringLiteral("<html><head><link rel=stylesheet type=text/css href='%1'>"
                                         "<STYLE type=text/css>BODY { background: url(%2);}</STYLE></head>"
                                         "<body background='%2'>hola <img src='%2'></body></html>")
                              .arg(css, secret));
    const QString sources[] = {secret, QUrl::fromLocalFile(secret).toString(), QStringLiteral("secret.png"),
                               QStringLiteral("/etc/passwd"), QStringLiteral("file:///etc/hostname")};
    for (const QString& src : sources)
        ASSERT_TRUE(append(QStringLiteral("<img src='%1'> <IMG SRC=\"%1\">").arg(src)));
    turn();
    browser->viewport()->grab();

    EXPECT_EQ(watch.opened(), QStringList());
    // Loads are tried from the restored folder, with the same names.
    QDir::setCurrent(previous);
    for (const QString& src : sources) {
        SCOPED_TRACE(src.toStdString());
        const QVariant loaded = browser->loadResource(QTextDocument::ImageResource, QUrl(src));
        EXPECT_LE(loaded.value<QPixmap>().width(), 1);
        EXPECT_LE(doc->resource(QTextDocument::ImageResource, QUrl(src)).value<QPixmap>().width(), 1);
        EXPECT_TRUE(browser->loadResource(QTextDocument::StyleSheetResource, QUrl(src)).toByteArray().isEmpty());
    }
    EXPECT_NE(doc->firstBlock().charFormat().foreground().color(), QColor(Qt::red));
}

// A link target, and whether clicking it must reach the open callback.
struct LinkCase {
    const char* name;
    QString href;
    bool opens;
};

// Only the http and https entries are expected to open.
const LinkCase kLinks[] = {
    {"script", "javascript:alert(1)", false},
    {"local file", "file:///etc/passwd", false},
    {"secure web", "https://example.org/a", true},
    {"web", "http://example.org/b", true},
    {"relative", "otra.html", false},
    {"irc", "irc://irc.example.org/sala", false},
};

// One wrapped block per entry, each reading 'enlace texto' with the link on enlace.
struct LinkFixture : ViewFixture {
    LinkFixture()
    {
        for (const LinkCase& c : kLinks)
            append(wrapped(QStringLiteral("<a href='%1'>enlace</a> texto").arg(c.href)));
        turn();
    }
    QList<QUrl> expectedOpened() const
    {
        QList<QUrl> urls;
        for (const LinkCase& c : kLinks) {
            if (c.opens)
                urls.append(QUrl(c.href));
        }
        return urls;
    }
};

TEST_F(LinkFixture, ClickedLinksOpenOnlyWebAddresses)
{
    int block = 0;
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        QTextCursor at(doc->findBlockByNumber(block++));
        // Three characters in lies inside enlace, so the click lands on the link.
        at.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
        const qsizetype before = opened.size();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(at).center());
        EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0));
    }
    EXPECT_EQ(opened, expectedOpened());
    // The browser's source stays empty, so no link navigates the browser itself, and all blocks
    // are still there.
    EXPECT_TRUE(browser->source().isEmpty());
    EXPECT_EQ(doc->blockCount(), int(std::size(kLinks)));
}

TEST_F(LinkFixture, KeyboardActivatedLinksOpenOnlyWebAddresses)
{
    browser->activateWindow();
    browser->setFocus();
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        // Tab moves focus to the next link in the document, and Return activates it.
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
    }
    EXPECT_EQ(opened, expectedOpened());
    EXPECT_TRUE(browser->source().isEmpty());
}

TEST(CompactSource, GivesBackExactlyWhatWasKept)
{
    // A fixed seed makes the random pieces the same on every run.
    QRandomGenerator rng(7);
    platform::qt::CompactSource kept;
    QString plain = QStringLiteral("inicio");
    kept.assign(plain);
    // Random pieces, lone surrogates included, across many chunk boundaries.
    while (plain.size() < 300000) {
        QString piece(qsizetype(rng.bounded(1, 3000)), Qt::Uninitialized);
        for (QChar& c : piece)
            c = QChar(char16_t(rng.bounded(0, 0x10000)));
        // Pieces are 1 to 2999 code units long, each unit any value from 0 to 0xFFFF, so lone
        // surrogates are appended too.
        kept.append(piece);
        plain += piece;
    }
    EXPECT_EQ(kept.size(), plain.size());
    EXPECT_TRUE(kept.text() == plain);
    kept.assign(QStringLiteral("otra"));
    EXPECT_EQ(kept.text(), QStringLiteral("otra"));
}

// The kept source lives in a temporary file: a long session costs next to no
// memory, the text comes back exactly (also when no file can be written and
// chunks are compressed instead), and no file outlives the source.
TEST(CompactSource, KeepsTheTextOutOfMemoryAndLeavesNoFileBehind)
{
    // Counts the temporary files named by the pattern; the count taken before the loop is the
    // baseline.
    const QStringList pattern{QStringLiteral("quibra-view-*")};
    const auto leftFiles = [&] { return QDir(QDir::tempPath()).entryList(pattern, QDir::Files).size(); };
    const qsizetype filesBefore = leftFiles();
    for (const bool fileAllowed : {true, false}) {
        SCOPED_TRACE(fileAllowed ? "in a file" : "compressed in memory");
        QRandomGenerator rng(11);
        QString plain;
        {
            platform::qt::CompactSource kept;
            kept.setFileAllowed(fileAllowed);
            while (plain.size() < 2000000) {
                QString piece = QStringLiteral("<b> usuario%1 :</B> canci\u00f3n \U0001F600 ").arg(rng.bounded(100)) +
                                QString::number(rng.generate64(), 36);
                if (rng.bounded(500) == 0)
                    piece += QChar(char16_t(0xD800));  // a lone surrogate now and then
                kept.append(piece);
                plain += piece;
            }
            // About 2,000,000 code units, 4 MB as UTF-16, must cost under 300000 bytes of memory
            // when a file holds them and under 1000000 when compressed chunks stay in memory.
            EXPECT_LT(kept.memoryBytes(), fileAllowed ? 300000 : 1000000);
            EXPECT_TRUE(kept.text() == plain);
            kept.assign(QStringLiteral("limpio"));
            kept.append(u" y mas");
            EXPECT_EQ(kept.text(), QStringLiteral("limpio y mas"));
            // At most one file exists while the source lives, and the end of the scope removes it.
            EXPECT_LE(leftFiles(), filesBefore + 1);
        }
        EXPECT_EQ(leftFiles(), filesBefore);
    }
}

TEST(CompactSource, ChatTextTakesAFractionOfItsSize)
{
    platform::qt::CompactSource kept;
    display::RenderSettings settings;
    for (int i = 0; i < 3000; ++i) {
        const QString text = QStringLiteral("<b> usuario%1 :</B>  hola \x03").arg(i % 40) +
                             QStringLiteral("4,1que tal :) todo bien por alla? ;) mensaje numero ") +
                             QString::number(i * 7919);
        kept.append(display::roomViewStatement(text, settings, display::ViewKind::Main));
        kept.append(u"\n");
    }
    // Memory must stay under a fifth of the text's UTF-16 size, that is size × 2 bytes / 5.
    EXPECT_LT(kept.memoryBytes(), kept.size() * qsizetype(sizeof(QChar)) / 5);
}

// Draws everything pending at the view's own pace, as the event loop would.
void drainPaced(QTextDocument* doc, const QString& last)
{
    // Runs up to 3000 rounds of 10 ms of events and 1 ms of sleep, stopping once the last block
    // shows last. It reports nothing itself, so callers check afterwards.
    for (int i = 0; i < 3000 && !doc->lastBlock().text().contains(last); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// A reader scrolled up keeps the same text in view while a flood arrives in
// paced slices and the top is trimmed under it, turn after turn.
TEST_F(ViewFixture, ReaderKeepsTheSameTextInViewWhileAFloodArrives)
{
    // Pacing is turned on here, so the flood is drawn over many turns, which drainPaced waits for.
    view->setFlushPacing(5, 2);
    view->setMaxBlocks(1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(message(QStringLiteral("linea %1 fin").arg(i)));
    drainPaced(doc, QStringLiteral("linea 999 fin"));
    // Still shown after the flood: the screen keeps at least the newest 900.
    view->scrollTo(0, doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(950)).top());
    const QString reading = topText();
    ASSERT_TRUE(reading.contains(QStringLiteral("linea 950 ")));
    int next = 1000;
    // Three floods of 250 each push the screen past 1000 and trim the top, and the text at the top
    // of the view must stay the same after every one.
    for (int flood = 0; flood < 3; ++flood) {
        SCOPED_TRACE(flood);
        for (int i = 0; i < 250; ++i, ++next)
            ASSERT_TRUE(message(QStringLiteral("linea %1 fin").arg(next)));
        drainPaced(doc, QStringLiteral("linea %1 fin").arg(next - 1));
        ASSERT_TRUE(doc->lastBlock().text().contains(QStringLiteral("linea %1 fin").arg(next - 1)));
        ASSERT_LE(doc->blockCount(), 1000);
        EXPECT_EQ(topText(), reading);
    }
    EXPECT_FALSE(doc->firstBlock().text().contains(QStringLiteral("linea 0 ")));
}

// A selection the reader made keeps what is still on screen when the top is
// trimmed: the part trimmed away goes, the rest stays selected, in order.
TEST_F(ViewFixture, SelectionAcrossTheTrimmedTopKeepsWhatIsStillShown)
{
    struct Case {
        const char* name;
        int from, to;     // selected messages, the last one whole
        int appended;     // arriving afterwards, in one turn (past 100, the oldest 30 go)
        QString selected; // what the selection holds afterwards
    };
    const QString sep(QChar::ParagraphSeparator);
    // Worked through: 20 new messages after 100 trim messages 0 to 29. So 40–42 stay whole, 25–32
    // keeps 30–32, 2–4 is gone, and 150 new messages trim every old one.
    const Case cases[] = {
        {"below the trimmed top", 40, 42, 20,
         QStringLiteral("linea 40 fin") + sep + QStringLiteral("linea 41 fin") + sep + QStringLiteral("linea 42 fin")},
        {"reaching into it", 25, 32, 20, QStringLiteral("linea 30 fin") + sep + QStringLiteral("linea 31 fin") + sep +
                                             QStringLiteral("linea 32 fin")},
        {"inside it", 2, 4, 20, QString()},
        {"a turn bigger than the screen", 40, 42, 150, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setDocumentHtml(QString());
        view->setMaxBlocks(100);
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(message(QStringLiteral("linea %1 fin").arg(i)));
        turn();
        QTextCursor selection(doc->findBlockByNumber(c.from));
        const QTextBlock last = doc->findBlockByNumber(c.to);
        // The selection ends after the last character of block to, before its separator.
        selection.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        browser->setTextCursor(selection);
        for (int i = 0; i < c.appended; ++i)
            ASSERT_TRUE(message(QStringLiteral("nueva %1").arg(i)));
        turn();
        ASSERT_LE(doc->blockCount(), 100);
        EXPECT_EQ(browser->textCursor().selectedText().simplified(), c.selected.simplified());
        // simplified() turns paragraph separators into blanks, so their count is checked on its
        // own.
        EXPECT_EQ(browser->textCursor().selectedText().count(sep), c.selected.count(sep));
    }
}

// Copying a selection that spans messages gives each message on a line of
// its own, without the markup, and the same again after more arrive.
TEST_F(ViewFixture, CopyOfASelectionSpanningMessagesKeepsThemApart)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(message(QStringLiteral("<b> nick%1 :</B>  \x02hola\x02 numero %1").arg(i)));
    turn();
    QTextCursor selection(doc->findBlockByNumber(2));
    selection.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
    QTextCursor end(doc->findBlockByNumber(4));
    // The selection runs from the fourth character of block 2 to the tenth of block 4, giving
    // three lines with the first and last cut.
    selection.setPosition(end.position() + 10, QTextCursor::KeepAnchor);
    browser->setTextCursor(selection);
    browser->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split(u'\n');
    ASSERT_EQ(lines.size(), 3) << copied.toStdString();
    EXPECT_EQ(lines[0], doc->findBlockByNumber(2).text().mid(3));
    EXPECT_EQ(lines[1], doc->findBlockByNumber(3).text());
    EXPECT_EQ(lines[2], doc->findBlockByNumber(4).text().left(10));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("nick3 :")) && lines[1].contains(QStringLiteral("hola numero 3")));

    // More arriving (and the top trimmed) leaves the selection's text as it was.
    view->setMaxBlocks(20);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(message(QStringLiteral("mas %1").arg(i)));
    turn();
    browser->copy();
    const QString again = QGuiApplication::clipboard()->text();
    // 6 plus 30 messages with room for 20 trim the selected blocks away, so the copy is either
    // empty or the end of what was copied before.
    EXPECT_TRUE(again.isEmpty() || copied.endsWith(again)) << again.toStdString();
}

TEST_F(ViewFixture, AFloodIsDrawnInPacedSlicesAndStillEndsWhole)
{
    view->setFlushPacing(5, 1);
    for (int i = 0; i < 3000; ++i)
        append(QStringLiteral("<b>linea %1</b>").arg(i));
    turn();
    // A bounded slice per flush, never the whole backlog at once...
    EXPECT_LT(doc->blockCount(), 3000);
    // ...and everything arrives once the flood is over.
    for (int i = 0; i < 2000 && doc->blockCount() < 3000; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    EXPECT_EQ(doc->blockCount(), 3000);
    EXPECT_TRUE(doc->lastBlock().text().contains(QStringLiteral("linea 2999")));
}

}  // namespace

namespace {

// The links of a drawn block: each linked piece of text with the address it opens.
QStringList linksOf(const QTextBlock& block)
{
    // Fragments with an anchor but an empty href are left out.
    QStringList links;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isAnchor() && !f.anchorHref().isEmpty())
            links.append(it.fragment().text() + QStringLiteral(" -> ") + f.anchorHref());
    }
    return links;
}

// A received text, the block text it must show, and its links written as 'text -> href'.
struct DrawnLinkCase {
    const char* name;
    QString text;   // as received
    QString shows;  // the block's text
    QStringList links;
};

}  // namespace

// Addresses in received text become links when drawn, in every kind of view:
// the text is shown as it was, the address is the one written (escaped, so a
// quote or an angle bracket never reaches an attribute), and the kept source
// is the renderer's, without a link in it.
TEST_F(ViewFixture, AddressesInReceivedTextAreDrawnAsLinks)
{
    const QString C(display::kColor), B(display::kBold), R(display::kReset);
    const DrawnLinkCase cases[] = {
        {"www and punctuation", "mira www.ejemplo.com, ¿ya?", "mira www.ejemplo.com, ¿ya?",
         {"www.ejemplo.com -> http://www.ejemplo.com"}},
        {"query with ampersands", "http://a.com/x?y=1&z=2&amp;w=3 fin", "http://a.com/x?y=1&z=2&w=3 fin",
         {"http://a.com/x?y=1&z=2&w=3 -> http://a.com/x?y=1&z=2&w=3"}},
        {"accents in the path", "canción: https://a.org/año/ñandú.", "canción: https://a.org/año/ñandú.",
         {"https://a.org/año/ñandú -> https://a.org/a%C3%B1o/%C3%B1and%C3%BA"}},
        {"quote cannot leave the address", "http://a.com/\"onmouseover=\"alert(1)", "http://a.com/\"onmouseover=\"alert(1)",
         {"http://a.com/ -> http://a.com/"}},
        {"quote as a reference", "http://a.com/&quot;x=&#34;y", "http://a.com/\"x=\"y", {"http://a.com/ -> http://a.com/"}},
        {"apostrophe and angle brackets", "http://a.com/it's <http://b.com/>", "http://a.com/it's <http://b.com/>",
         {"http://a.com/it's -> http://a.com/it's", "http://b.com/ -> http://b.com/"}},
        {"coloured address", C + "04,01http://a.com/rojo" + R + " y " + B + "www.b.com" + B,
         "http://a.com/rojo y www.b.com", {"http://a.com/rojo -> http://a.com/rojo", "www.b.com -> http://www.b.com"}},
        {"nothing to link", "hola a todos, http o www", "hola a todos, http o www", {}},
    };
    display::RenderSettings settings;
    QString written;
    for (const DrawnLinkCase& c : cases) {
        const QString text = received(c.text);
        for (const QString& statement : {display::roomViewStatement(text, settings, display::ViewKind::Main),
                                         display::roomViewStatement(text, settings, display::ViewKind::Room),
                                         display::privateViewStatement(text, settings)}) {
            ASSERT_TRUE(view->execScript(statement, kLanguage));
            written += *display::decodeWritelnStatement(statement) + u'\n';
        }
    }
    turn();
    EXPECT_EQ(view->documentHtml(), written);
    // Links are made only when drawing, and the source the renderer wrote holds no href.
    EXPECT_FALSE(written.contains(QStringLiteral("href")));
    QTextBlock block = doc->firstBlock();
    for (const DrawnLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"main", "room", "private"}) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(block.text().simplified(), c.shows.simplified());
            EXPECT_EQ(linksOf(block), c.links);
            block = block.next();
        }
    }
    EXPECT_EQ(test::unaskedFormatting(*doc), QStringList());
}

// A drawn address opens through the view's link handler (http and https only),
// and a link a writer made is not cut into links of its own.
TEST_F(ViewFixture, ADrawnAddressOpensWhenClicked)
{
    message(received("ve a www.ejemplo.com/pagina ya"));
    append(wrapped(QStringLiteral("<a href='http://x.org/'>http://y.org/</a>")));
    turn();
    QTextCursor at(doc->firstBlock());
    at.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 10);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(at).center());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.ejemplo.com/pagina"))});
    // The writer's own link keeps its href, and its address-like text is not linked again.
    EXPECT_EQ(linksOf(doc->lastBlock()), QStringList{QStringLiteral("http://y.org/ -> http://x.org/")});
}

// A message that names the user is drawn on the mention background, the
// next one is not, and the kept source is what the renderer wrote.
TEST_F(ViewFixture, AMentionIsDrawnHighlighted)
{
    const QColor accent(0x11, 0x22, 0x33);
    view->setMentionBackground(accent);
    message(QStringLiteral("uno"));
    message(QStringLiteral("<b> ana :</B>  hola pepe, mira ") + QString(display::kColor) + QStringLiteral("4rojo"));
    // highlightLast marks the newest message so far, the second; the third comes after it and
    // stays unmarked.
    view->highlightLast();
    message(QStringLiteral("tres"));
    turn();
    ASSERT_EQ(doc->blockCount(), 3);
    const QTextBlock first = doc->firstBlock();
    const QTextBlock mention = first.next();
    EXPECT_EQ(first.blockFormat().background().style(), Qt::NoBrush);
    EXPECT_EQ(mention.blockFormat().background().color(), accent);
    EXPECT_EQ(mention.next().blockFormat().background().style(), Qt::NoBrush);
    // The highlight lives in the drawn block format, not in the kept source.
    EXPECT_FALSE(view->documentHtml().contains(accent.name(), Qt::CaseInsensitive));
}
