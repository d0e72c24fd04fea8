// CTCP lines through the real dispatcher: actions into the views where their
// messages would go, requests into the console and nowhere else.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;

namespace {

struct CtcpFixture : ::testing::Test, test::ClientWorld<> {
    CtcpFixture()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        clock.advance(1000);  // the JOIN of the main room is out
    }
    static QString sourceOf(platform::HtmlView& v) { return static_cast<test::FakeHtmlView&>(v).source; }
};

const QString kAna = QStringLiteral("<font color='#800080'>* ana ");

TEST_F(CtcpFixture, ActionsAreShownWhereTheirMessagesWouldBe)
{
    receive(QStringLiteral(":pepe!u@h JOIN :#otra\r\n"));
    socket.clearSent();
    receive(QStringLiteral(":ana!a@h PRIVMSG #sala :\x01" "ACTION saluda\x01\r\n"
                           ":ana!a@h PRIVMSG #otra :\x01" "ACTION baila\x01\r\n"
                           ":ana!a@h PRIVMSG pepe :\x01" "ACTION te \x1Dguina\x01\r\n"));

    EXPECT_TRUE(view.source.contains(kAna + QStringLiteral("saluda")));
    EXPECT_FALSE(view.source.contains(QStringLiteral("baila")));
    EXPECT_FALSE(view.source.contains(QStringLiteral("ACTION")));
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    EXPECT_TRUE(sourceOf(otra->view()).contains(kAna + QStringLiteral("baila")));

    conversations::FrmPrivado* ana = frm.privateWindows().find(QStringLiteral("ana"));
    ASSERT_NE(ana, nullptr);
    EXPECT_TRUE(sourceOf(ana->view()).contains(kAna + QStringLiteral("te <i>guina")));
    // The action names ana once, not after an "ana : " of its own.
    EXPECT_EQ(sourceOf(ana->view()).count(QStringLiteral("ana")), 1) << sourceOf(ana->view()).toStdString();
    // The alert is plain text: no tags, no codes.
    ASSERT_EQ(frm.alerts().alerts().size(), 1u);
    EXPECT_EQ(frm.alerts().alerts().front()->Label4(), QStringLiteral("* ana te guina"));
    EXPECT_TRUE(socket.sentLines().isEmpty());
}

TEST_F(CtcpFixture, RequestsGoOnlyToTheConsoleAndAreNeverAnswered)
{
    // Without private windows a private message would reach the answering machine.
    session.options.AllowPrivateWindows = false;
    session.options.AnsweringMachineOn = true;
    socket.clearSent();
    const qsizetype shown = view.statements.size();
    receive(QStringLiteral(":ana!a@h PRIVMSG pepe :\x01VERSION\x01\r\n"
                           ":ana!a@h PRIVMSG #sala :\x01PING 1234\x01\r\n"
                           ":ana!a@h NOTICE pepe :\x01VERSION Otro 1.0\x01\r\n"));
    clock.advance(60000);
    EXPECT_TRUE(socket.sentLines().isEmpty());
    EXPECT_EQ(view.statements.size(), shown);
    EXPECT_EQ(frm.privateWindows().openCount(), 0);
    EXPECT_TRUE(frm.alerts().alerts().empty());
    const auto& lines = frm.status().lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ((QStringList{lines[lines.size() - 3], lines[lines.size() - 2], lines[lines.size() - 1]}),
              (QStringList{"<!> CTCP VERSION de ana", "<!> CTCP PING de ana", "<!> CTCP VERSION de ana"}));

    // A private action still reaches the answering machine.
    receive(QStringLiteral(":ana!a@h PRIVMSG pepe :\x01" "ACTION saluda\x01\r\n"));
    clock.advance(1000);
    ASSERT_EQ(socket.sentLines().size(), 1);
    EXPECT_TRUE(socket.sentLines().first().startsWith(QStringLiteral("PRIVMSG ana :")));
}

}  // namespace
