/*
 * Checks the memo window and the parser behind it. cutMemoLine takes one service reply and, from
 * the part after its colon, yields either list entries, a memo text or a sent confirmation; the
 * table test pins each rule down to exact fields. The fixture then drives FrmMemoTool over a
 * RecordingServiceHost. load and Ver Memos ask for the list, ProcesaMemo feeds replies in, and
 * clicks produce READ, DEL and SEND lines that the tests compare with host.sent. The last test
 * checks that memo text is escaped before it reaches the view.
 */
#include "services/FrmMemoTool.h"
#include "services/RecordingServiceHost.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmMemoTool;
using services::MemoEntry;
using services::MemoLine;

namespace {

// Builds an expected entry. Icon 1 is what a freshly listed memo gets in the cases below.
MemoEntry entry(const char* sender, const char* num, const char* hora, const char* fecha, int icon = 1)
{
    return {QString::fromUtf8(sender), QString::fromUtf8(num), QString::fromUtf8(hora), QString::fromUtf8(fecha), icon};
}

// Prints entries field by field, so a failed comparison shows what was parsed.
std::string describe(const QList<MemoEntry>& entries)
{
    QString out;
    for (const MemoEntry& e : entries)
        out += QStringLiteral("[%1|%2|%3|%4|%5]").arg(e.sender, e.num, e.hora, e.fecha).arg(e.icon);
    return out.toStdString();
}

// hora and fecha keep the blank in front of them, CEST is taken as CET, and a leading zero is
// dropped from the number. A piece whose first word is not a number, or that has no sender, adds
// nothing, but the good pieces around it still count. When double blanks are removed, the time
// absorbs the x and no date is left. A reply holding the words mensaje enviado in any case is a
// confirmation; otherwise the text after the colon is the memo text.
TEST(MemoLineCutting, ListLinesMemoTextsAndConfirmations)
{
    struct Case {
        const char* name;
        const char* data;
        bool listLine;
        QList<MemoEntry> entries;
        std::optional<QString> text;
        bool sent;
    };
    const Case cases[] = {
        {"one entry", "prueba :* 1  Pepito 12:30:45 01/02/2024 CET", true,
         {entry("Pepito", "1", " 12:30:45", " 01/02/2024")}, std::nullopt, false},
        {"CEST is read as CET", "prueba :* 1  Pepito 12:30:45 01/02/2024 CEST", true,
         {entry("Pepito", "1", " 12:30:45", " 01/02/2024")}, std::nullopt, false},
        {"several entries in one line",
         "prueba :* 1  Pepito 12:30:45 01/02/2024 CET 12 Juan 13:00:00 02/02/2024 CEST 123 Eva 23:59:59 31/12/2023 CET",
         true,
         {entry("Pepito", "1", " 12:30:45", " 01/02/2024"), entry("Juan", "12", " 13:00:00", " 02/02/2024"),
          entry("Eva", "123", " 23:59:59", " 31/12/2023")},
         std::nullopt, false},
        {"a leading zero is dropped from Num", "prueba :* 05 Ana 09:15:00 03/03/2024 CET", true,
         {entry("Ana", "5", " 09:15:00", " 03/03/2024")}, std::nullopt, false},
        {"any colon and blank starts the list", "prueba :Memos: 3  Ana 09:15:00 03/03/2024 CET", true,
         {entry("Ana", "3", " 09:15:00", " 03/03/2024")}, std::nullopt, false},
        {"without colon and blank the first piece holds the target",
         "prueba :1  Pepito 12:30:45 01/02/2024 CET 2  Juan 13:00:00 02/02/2024 CET", true,
         {entry("Juan", "2", " 13:00:00", " 02/02/2024")}, std::nullopt, false},
        {"first word not a number adds nothing", "prueba :* uno Pepito 12:30:45 01/02/2024 CET", true, {},
         std::nullopt, false},
        {"a bad piece leaves the good ones",
         "prueba :* x1 Pepito 12:30:45 01/02/2024 CET 2  Juan 13:00:00 02/02/2024 CET", true,
         {entry("Juan", "2", " 13:00:00", " 02/02/2024")}, std::nullopt, false},
        {"empty sender adds nothing", "prueba :* 7  Pepito CET", true, {}, std::nullopt, false},
        {"only a number adds nothing", "prueba :* 7 CET", true, {}, std::nullopt, false},
        {"time cut across removed double blanks: no date", "prueba :* 5  Eva  10:00:00  x CET", true,
         {entry("Eva", "5", "10:00:00x", "")}, std::nullopt, false},
        {"a memo text", "prueba :Hola: nos vemos <b>hoy</b>", false, {}, QStringLiteral("Hola: nos vemos <b>hoy</b>"),
         false},
        {"a confirmation in any case", "prueba :Mensaje Enviado a ana", false, {},
         QStringLiteral("Mensaje Enviado a ana"), true},
        {"lower case confirmation", "prueba :tu mensaje enviado", false, {}, QStringLiteral("tu mensaje enviado"), true},
        {"no colon: no text", "prueba hola", false, {}, std::nullopt, false},
    };
    // Every field is checked in every case, so a list line must leave the text empty and a text
    // line must add no entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoLine line = services::cutMemoLine(QString::fromUtf8(c.data));
        EXPECT_EQ(line.listLine, c.listLine);
        EXPECT_EQ(line.entries, c.entries) << describe(line.entries);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.sentConfirmation, c.sent);
    }
}

// The line that load and Ver Memos each send to ask for the list.
const QString kList = QStringLiteral("PRIVMSG MeMO LIST");
// The control character that starts a colour code in a message.
const QString kColor = QString(QChar(3));

struct MemoTool : ::testing::Test {
    test::RecordingServiceHost host;
    FrmMemoTool tool{host};

    // The list as the service reports it, one line per memo.
    void listMemos(const QStringList& numbers)
    {
        for (const QString& n : numbers)
            tool.ProcesaMemo(QStringLiteral("prueba :* ") + n.leftJustified(2, u' ') +
                             QStringLiteral(" Pepito 12:30:45 01/02/2024 CET"));
    }
    // The cast holds because the host's makeView only makes FakeHtmlView objects.
    test::FakeHtmlView& memoView() { return static_cast<test::FakeHtmlView&>(tool.view()); }
};

// load resets the compose frame and asks for the list once. verMemos must empty the list before it
// sends LIST, because the first listChanged already sees zero entries.
TEST_F(MemoTool, LoadAndVerMemosEmptyTheListThenAskForIt)
{
    tool.setTxtTo(QStringLiteral("ana"));
    tool.negritaClicked();
    tool.load();
    EXPECT_EQ(host.sent, QStringList{kList});
    EXPECT_EQ(tool.TxtTo(), QString());
    EXPECT_FALSE(tool.bold());
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Compose);

    listMemos({QStringLiteral("1"), QStringLiteral("2")});
    ASSERT_EQ(tool.ListView1().size(), 2);
    // -1 marks that no emission has been seen yet, so only the size at the first one is kept.
    int emptied = -1;
    QObject::connect(&tool, &FrmMemoTool::listChanged, [&] {
        if (emptied < 0)
            emptied = int(tool.ListView1().size());
    });
    tool.verMemosClicked();
    EXPECT_EQ(emptied, 0);
    EXPECT_TRUE(tool.ListView1().isEmpty());
    EXPECT_EQ(host.sent, (QStringList{kList, kList}));
}

// The double-click takes a row index. Row 1 is memo 17, so READ 17 goes out, the read fields fill
// with its parts, and only that row's icon becomes 2.
TEST_F(MemoTool, DoubleClickReadsTheMemoAndMarksItOpened)
{
    tool.entryDoubleClicked(0);  // nothing listed: nothing happens
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Compose);

    tool.ProcesaMemo(QStringLiteral("prueba :* 4  Pepito 12:30:45 01/02/2024 CET 17 Juan 13:00:00 02/02/2024 CEST"));
    tool.entryDoubleClicked(1);
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG MeMO :READ 17")});
    EXPECT_EQ(tool.TxtRemitente(), QStringLiteral("Juan"));
    EXPECT_EQ(tool.txtNums(), QStringLiteral("17"));
    EXPECT_EQ(tool.TxtHora(), QStringLiteral(" 13:00:00"));
    EXPECT_EQ(tool.txtFecha(), QStringLiteral(" 02/02/2024"));
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Read);
    EXPECT_EQ(tool.ListView1()[0].icon, 1);
    EXPECT_EQ(tool.ListView1()[1].icon, 2);

    // The answer fills the view; "Responder" writes back to the sender.
    tool.ProcesaMemo(QStringLiteral("prueba :Hola, te espero en #sala"));
    EXPECT_EQ(tool.Text1(), QStringLiteral("Hola, te espero en #sala"));
    EXPECT_EQ(memoView().source, QStringLiteral("Hola, te espero en #sala"));
    // The memo view is scrolled as soon as it is filled.
    EXPECT_EQ(memoView().lastScroll, (std::pair{0, 99999}));
    tool.responderClicked();
    EXPECT_EQ(tool.TxtTo(), QStringLiteral("Juan"));
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Compose);
    // The read frame keeps the memo until another is read.
    EXPECT_EQ(tool.txtNums(), QStringLiteral("17"));
}

// DEL goes out with the box exactly as typed, even when it is empty or not a number. The list
// loses an entry only when the box, blanks aside, is the number of a listed memo: " 3" removes 3,
// while "dos", "" and "9" remove nothing.
TEST_F(MemoTool, BorrarSendsTheBoxAndRemovesOnlyANumber)
{
    struct Case {
        const char* nums;
        QStringList left;
    };
    const Case cases[] = {
        {"2", {QStringLiteral("1"), QStringLiteral("3")}},
        {" 3", {QStringLiteral("1"), QStringLiteral("2")}},
        {"dos", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"9", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nums);
        // Each case reloads and relists, then clears sent so that only the DEL line is compared.
        tool.load();
        listMemos({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        host.sent.clear();
        tool.setTxtNums(QString::fromUtf8(c.nums));
        tool.borrarClicked();
        EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG MeMO :DEL ") + QString::fromUtf8(c.nums)});
        QStringList left;
        for (const MemoEntry& e : tool.ListView1())
            left.append(e.num);
        EXPECT_EQ(left, c.left);
    }
}

// One DEL per memo in list order, not numeric order, then the list is empty. With nothing listed,
// no line goes out.
TEST_F(MemoTool, BorrarTodosSendsOneDelPerMemoInOrderAndEmptiesTheList)
{
    listMemos({QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("7")});
    ASSERT_EQ(tool.ListView1().size(), 4);
    tool.borrarTodosClicked();
    EXPECT_EQ(host.sent, (QStringList{QStringLiteral("PRIVMSG MeMO :DEL 3"), QStringLiteral("PRIVMSG MeMO :DEL 1"),
                                      QStringLiteral("PRIVMSG MeMO :DEL 10"), QStringLiteral("PRIVMSG MeMO :DEL 7")}));
    EXPECT_TRUE(tool.ListView1().isEmpty());

    host.sent.clear();
    tool.borrarTodosClicked();  // nothing listed: nothing to delete
    EXPECT_TRUE(host.sent.isEmpty());
}

// The room, when given, follows the recipient with '#' prepended. The style codes follow in the
// order bold, italic, underline before the text, each only while its toggle is on.
TEST_F(MemoTool, EnviarWithAndWithoutRoomCarriesTheStyleCodes)
{
    const QString B = QString(QChar(2)), I = QString(QChar(22)), U = QString(QChar(31));
    struct Case {
        const char* room;
        bool bold, italic, underline;
        QString line;
    };
    const Case cases[] = {
        {"", false, false, false, QStringLiteral("PRIVMSG MeMO :SEND ana hola que tal")},
        {"sala", false, false, false, QStringLiteral("PRIVMSG MeMO :SEND ana #sala hola que tal")},
        {"", true, false, true, QStringLiteral("PRIVMSG MeMO :SEND ana ") + B + U + QStringLiteral("hola que tal")},
        {"sala", true, true, true,
         QStringLiteral("PRIVMSG MeMO :SEND ana #sala ") + B + I + U + QStringLiteral("hola que tal")},
        {"", false, true, false, QStringLiteral("PRIVMSG MeMO :SEND ana ") + I + QStringLiteral("hola que tal")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // load switches all toggles off, so each case starts plain.
        tool.load();
        host.sent.clear();
        tool.setTxtTo(QStringLiteral("ana"));
        tool.setTxtRoom(QString::fromUtf8(c.room));
        tool.setTxtMsg(QStringLiteral("hola que tal"), 0);
        if (c.bold)
            tool.negritaClicked();
        if (c.italic)
            tool.italicaClicked();
        if (c.underline)
            tool.subrayadaClicked();
        tool.enviarClicked();
        EXPECT_EQ(host.sent, QStringList{c.line});
    }
}

// Each button toggles its own style. Its caption is "-" while the style is on and its name while
// it is off.
TEST_F(MemoTool, StyleButtonsToggleTheirCaptions)
{
    EXPECT_EQ(tool.negritaCaption(), QStringLiteral("Negrita"));
    EXPECT_EQ(tool.italicaCaption(), QStringLiteral("Italica"));
    EXPECT_EQ(tool.subrayadaCaption(), QStringLiteral("Subrayada"));
    tool.negritaClicked();
    tool.italicaClicked();
    tool.subrayadaClicked();
    EXPECT_EQ(tool.negritaCaption(), QStringLiteral("-"));
    EXPECT_EQ(tool.italicaCaption(), QStringLiteral("-"));
    EXPECT_EQ(tool.subrayadaCaption(), QStringLiteral("-"));
    tool.italicaClicked();
    EXPECT_TRUE(tool.bold());
    EXPECT_FALSE(tool.italic());
    EXPECT_EQ(tool.italicaCaption(), QStringLiteral("Italica"));
    // A new window starts plain.
    tool.load();
    EXPECT_FALSE(tool.bold() || tool.italic() || tool.underline());
}

// Box n inserts the colour character and n + 1 as two digits at the caret, so box 8 gives 09 and
// box 9 gives 10. The caret moves past the three inserted characters, from 4 to 7.
TEST_F(MemoTool, ColourBoxesInsertTheirTwoDigitCodeAtTheCaret)
{
    struct Case {
        int box;
        const char* number;
    };
    const Case cases[] = {{0, "01"}, {8, "09"}, {9, "10"}, {14, "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        tool.setTxtMsg(QStringLiteral("holaamigo"), 4);
        tool.mcolorClicked(c.box);
        EXPECT_EQ(tool.TxtMsg(), QStringLiteral("hola") + kColor + QString::fromUtf8(c.number) + QStringLiteral("amigo"));
        EXPECT_EQ(tool.txtMsgCaret(), 7);
    }
    // Two clicks in a row follow each other.
    tool.setTxtMsg(QString(), 0);
    // Box 3 inserts 04 and leaves the caret after it, so box 4 puts 05 right behind.
    tool.mcolorClicked(3);
    tool.mcolorClicked(4);
    EXPECT_EQ(tool.TxtMsg(), kColor + QStringLiteral("04") + kColor + QStringLiteral("05"));
    // A box that does not exist inserts nothing.
    tool.mcolorClicked(15);
    // Valid boxes run from 0 to 14, so 15 and -1 change nothing.
    tool.mcolorClicked(-1);
    EXPECT_EQ(tool.TxtMsg(), kColor + QStringLiteral("04") + kColor + QStringLiteral("05"));
}

// With no memo read yet, Redactar clears the recipient instead of keeping "ana" and returns to the
// compose frame.
TEST_F(MemoTool, RedactarTakesTheLastSenderAndGuardarSavesTheMemoView)
{
    tool.LeerMensajes();
    tool.setTxtTo(QStringLiteral("ana"));
    tool.redactarClicked();  // no memo read yet: no recipient
    EXPECT_EQ(tool.TxtTo(), QString());
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Compose);

    tool.ProcesaMemo(QStringLiteral("prueba :hola"));
    // Guardar passes the window's own view to saveView.
    tool.guardarClicked();
    ASSERT_EQ(host.savedViews.size(), 1);
    EXPECT_EQ(host.savedViews[0], &tool.view());
    EXPECT_EQ(host.views.size(), 1);  // one view for the window's life
}

// A confirmation replaces the message box with a sentence naming the recipient from TxtTo, and
// Text1 gets the raw reply.
TEST_F(MemoTool, ConfirmationWritesIntoTheMessageBox)
{
    tool.setTxtTo(QStringLiteral("ana"));
    tool.setTxtMsg(QStringLiteral("hola"), 4);
    tool.ProcesaMemo(QStringLiteral("prueba :MENSAJE ENVIADO"));
    EXPECT_EQ(tool.TxtMsg(), QStringLiteral("Tu mensaje a sido enviado a ana"));
    EXPECT_EQ(tool.Text1(), QStringLiteral("MENSAJE ENVIADO"));

    // A list line neither touches the view nor the box.
    const int sets = memoView().sets;
    tool.ProcesaMemo(QStringLiteral("prueba :* 1  Pepito 12:30:45 01/02/2024 CET"));
    EXPECT_EQ(memoView().sets, sets);
    EXPECT_EQ(tool.Text1(), QStringLiteral("MENSAJE ENVIADO"));
}

// A memo is text someone else wrote: its markup must never become tags in the view.
TEST_F(MemoTool, MemoMarkupShowsAsTextAndOnlyOurCodesBecomeHtml)
{
    // The memo mixes tags with the bold character around fuerte and a smiley.
    tool.ProcesaMemo(QStringLiteral("prueba :<script>alert(1)</script><img src=http://x/y.gif onerror=z> ") +
                     QString(QChar(2)) + QStringLiteral("fuerte") + QString(QChar(2)) + QStringLiteral(" :)"));
    const QString html = memoView().source;
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<img src=http"), Qt::CaseInsensitive)) << html.toStdString();
    // Angle brackets become entities, while each pair of bold characters becomes b tags.
    EXPECT_TRUE(html.startsWith(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=http://x/y.gif "
                                               "onerror=z&gt; <b>fuerte</b>")))
        << html.toStdString();
    // The smiley :) becomes an emoticon image from the program's own scheme.
    EXPECT_TRUE(html.contains(QStringLiteral("<img src='quibra:/emoticons/00.gif'>"))) << html.toStdString();
    // The raw memo stays as it came.
    EXPECT_TRUE(tool.Text1().startsWith(QStringLiteral("<script>alert(1)</script>")));
}

}  // namespace
