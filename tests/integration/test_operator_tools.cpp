// The operator tools against a real ngIRCd: the client creates its room, so
// the server makes it the room's operator, and its bans and kicks reach
// another user.
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

using namespace quibra;
using test::waitFor;

namespace {

struct ServerFirst {
    test::NgircdServer server;
};

struct OperatorLive : ::testing::Test, ServerFirst, test::LiveClientWorld<> {
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#opera"),
                               QStringLiteral("prueba")});
        // The names reply of the room we created lists us with "@".
        ASSERT_TRUE(waitFor([&] { return frm.connection().IsOperator; }, 10000)) << frm.status().text().toStdString();
    }

    // A user who joins the client's room and is seen in its user list.
    std::unique_ptr<test::RawIrcClient> joinUser(const QString& nick)
    {
        auto user = std::make_unique<test::RawIrcClient>(nick);
        if (!user->connectAndRegister(server.port()))
            return nullptr;
        user->sendLine(QStringLiteral("JOIN #opera"));
        if (!waitFor([&] { return mainNicks().contains(nick); }))
            return nullptr;
        return user;
    }
};

TEST_F(OperatorLive, BanearAndExpulsarReachTheUser)
{
    std::unique_ptr<test::RawIrcClient> ana = joinUser(QStringLiteral("ana"));
    ASSERT_NE(ana, nullptr);
    services::FrmOperador& tools = frm.operador();
    tools.show();
    ASSERT_EQ(tools.Text3(), QStringLiteral("opera"));
    tools.setText1(QStringLiteral("ana"));
    tools.Banear_Click();
    const QString ban = ana->waitForLine(QStringLiteral(" MODE #opera +b "));
    EXPECT_TRUE(ban.startsWith(QStringLiteral(":prueba!")) && ban.contains(QStringLiteral("+b ana"))) << ban.toStdString();
    tools.Expulsar_Click();
    const QString kick = ana->waitForLine(QStringLiteral(" KICK #opera ana"));
    EXPECT_TRUE(kick.startsWith(QStringLiteral(":prueba!"))) << kick.toStdString();
    // The client sees her go.
    EXPECT_TRUE(waitFor([&] { return !mainNicks().contains(QStringLiteral("ana")); }));
    // Banned: she cannot come back.
    ana->sendLine(QStringLiteral("JOIN #opera"));
    EXPECT_FALSE(ana->waitForLine(QStringLiteral(" 474 ")).isEmpty());
    EXPECT_EQ(tools.List2(), QStringList{QStringLiteral("ana")});
}

TEST_F(OperatorLive, SacarKicksBeforeItBans)
{
    std::unique_ptr<test::RawIrcClient> luis = joinUser(QStringLiteral("luis"));
    ASSERT_NE(luis, nullptr);
    frm.mainRoom().listReleased(frm.mainRoom().list().nicks().indexOf(QStringLiteral("luis")), true);
    ASSERT_EQ(frm.SelectedNick(), QStringLiteral("luis"));
    frm.operador().SacarA(frm.SelectedNick());
    ASSERT_FALSE(luis->waitForLine(QStringLiteral(" KICK #opera luis")).isEmpty());
    // The ban followed: he cannot come back.
    luis->sendLine(QStringLiteral("JOIN #opera"));
    EXPECT_FALSE(luis->waitForLine(QStringLiteral(" 474 ")).isEmpty());
    // It came after the kick: out of the room, he never saw it set.
    EXPECT_FALSE(luis->hasLine(QStringLiteral(" MODE #opera +b")));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

}  // namespace
