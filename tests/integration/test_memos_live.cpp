// The memo window against a real ngIRCd and a scripted memo service: what the
// service receives, byte for byte, and what the window makes of its answers.
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/ServicesPeer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmMemoTool;
using services::MemoEntry;
using test::waitFor;

namespace {

// Listed as a base ahead of LiveClientWorld, so the server is built before the client world and
// destroyed after it, by C++ base-class order.
struct ServerFirst {
    test::NgircdServer server;
};

struct MemosLive : ::testing::Test, ServerFirst, test::LiveClientWorld<> {
    // A scripted peer registered under the nick "MeMO"; every command the memo tool sends reaches
    // it as a PRIVMSG to that nick, as the final loop checks.
    test::ServicesPeer memo{QStringLiteral("MeMO")};
    // Bound during construction to the memo tool of frm, which already exists because the
    // LiveClientWorld base is built before the members.
    FrmMemoTool& tool = frm.memoTool();

    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ASSERT_TRUE(memo.connectAndRegister(server.port()));
        // Canned answer to LIST: the first line holds two memos (1 from Pepito, 12 from Juan), the
        // second holds one (3 from Eva), and the last line is the list's closing notice. The
        // time-zone words are in the lines but not in the parsed entries.
        memo.answer(QStringLiteral("LIST"),
                    {QStringLiteral("* 1  Pepito 12:30:45 01/02/2024 CET 12 Juan 13:00:00 02/02/2024 CEST"),
                     QStringLiteral("* 3  Eva 08:00:00 03/02/2024 CEST"),
                     QStringLiteral("Fin de la lista")});
        // The READ answer carries HTML tags and ":)", so the test can check both escaping and
        // emoticon replacement in the view.
        memo.answer(QStringLiteral("READ"),
                    {QStringLiteral("Hola <b>prueba</b><script>alert(1)</script>, nos vemos :)")});
        memo.answer(QStringLiteral("SEND"), {QStringLiteral("Mensaje Enviado")});
        // The client connects only after the service is registered, so the service's nick exists
        // before any memo command goes out.
        connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"),
                               QStringLiteral("prueba")});
        // The client's own nick in the main room list means both registration and the join are
        // finished.
        ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); }, 10000))
            << frm.status().text().toStdString();
    }

    // Valid only because this client world hands the tool a FakeHtmlView.
    test::FakeHtmlView& memoView() { return static_cast<test::FakeHtmlView&>(tool.view()); }
};

TEST_F(MemosLive, ListReadDeleteAndSendThroughTheService)
{
    tool.load();
    // On failure, prints every line the service received.
    ASSERT_TRUE(waitFor([&] { return tool.ListView1().size() == 3; })) << memo.received().join(u'|').toStdString();
    // The time and date keep their leading space, and the last field, the icon, is 1 for each
    // unread memo.
    EXPECT_EQ(tool.ListView1(),
              (QList<MemoEntry>{{QStringLiteral("Pepito"), QStringLiteral("1"), QStringLiteral(" 12:30:45"),
                                 QStringLiteral(" 01/02/2024"), 1},
                                {QStringLiteral("Juan"), QStringLiteral("12"), QStringLiteral(" 13:00:00"),
                                 QStringLiteral(" 02/02/2024"), 1},
                                {QStringLiteral("Eva"), QStringLiteral("3"), QStringLiteral(" 08:00:00"),
                                 QStringLiteral(" 03/02/2024"), 1}}));
    // The closing notice of the list went to the view.
    ASSERT_TRUE(waitFor([&] { return tool.Text1() == QStringLiteral("Fin de la lista"); }));

    // Row 1 is Juan's memo number 12, so the service receives "READ 12".
    tool.entryDoubleClicked(1);
    ASSERT_TRUE(waitFor([&] { return tool.Text1().startsWith(QStringLiteral("Hola")); }));
    EXPECT_EQ(tool.Text1(), QStringLiteral("Hola <b>prueba</b><script>alert(1)</script>, nos vemos :)"));
    // Tags reach the view as entities, and ":)" becomes an emoticon image.
    EXPECT_EQ(memoView().source, QStringLiteral("Hola &lt;b&gt;prueba&lt;/b&gt;&lt;script&gt;alert(1)&lt;/script&gt;, "
                                                "nos vemos <img src='quibra:/emoticons/00.gif'>"));
    EXPECT_EQ(tool.frame(), FrmMemoTool::Frame::Read);
    EXPECT_EQ(tool.TxtRemitente(), QStringLiteral("Juan"));
    // Reading turns the icon of the read entry from 1 to 2.
    EXPECT_EQ(tool.ListView1()[1].icon, 2);

    // Rows leave the local list at once, without waiting for the service: deleting the read memo
    // sends DEL 12, and deleting all sends one DEL for each remaining entry in list order, DEL 1
    // then DEL 3.
    tool.borrarClicked();
    EXPECT_EQ(tool.ListView1().size(), 2);
    tool.borrarTodosClicked();
    EXPECT_TRUE(tool.ListView1().isEmpty());

    // The reply takes its recipient from the sender of the memo just read.
    tool.responderClicked();
    EXPECT_EQ(tool.TxtTo(), QStringLiteral("Juan"));
    tool.setTxtRoom(QStringLiteral("sala"));
    tool.setTxtMsg(QStringLiteral("hola Juan"), 0);
    // Colour 3 and bold together put the bold code, the colour code and "04" in front of the text
    // of the SEND line.
    tool.mcolorClicked(3);
    tool.negritaClicked();
    tool.enviarClicked();
    // This confirmation is what the window shows once the service answers SEND with "Mensaje
    // Enviado".
    ASSERT_TRUE(waitFor([&] { return tool.TxtMsg() == QStringLiteral("Tu mensaje a sido enviado a Juan"); }))
        << tool.TxtMsg().toStdString();

    const QString B = QString(QChar(2));
    const QString C = QString(QChar(3));
    const QStringList expected = {QStringLiteral("LIST"),   QStringLiteral("READ 12"), QStringLiteral("DEL 12"),
                                  QStringLiteral("DEL 1"),  QStringLiteral("DEL 3"),
                                  QStringLiteral("SEND Juan #sala ") + B + C + QStringLiteral("04hola Juan")};
    // Lines arrive asynchronously, so the test waits for all six before comparing them in order.
    ASSERT_TRUE(memo.waitForCount(int(expected.size())));
    EXPECT_EQ(memo.received(), expected);
    // Each came from us as the line we wrote, nothing added or lost on the way.
    const QStringList lines = memo.receivedLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        // Only the nick part of the prefix is checked, because the user and host parts come from
        // the server.
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral(":prueba!")));
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(" PRIVMSG MeMO :") + expected[i]));
    }
}

}  // namespace
