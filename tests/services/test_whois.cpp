// "Quien es": the boxes a whois fills and joining one of the listed rooms.
#include "RecordingServiceHost.h"
#include "services/FrmWhois.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;

namespace {

TEST(Whois, TheHostBoxKeepsThePartFromItsFirstBlank)
{
    struct Case {
        QString written;
        QString shown;
    };
    const Case cases[] = {
        {"~ana host.virtual", " host.virtual"},
        {"ana :is connecting from *@h 10.0.0.1", " :is connecting from *@h 10.0.0.1"},
        // No blank: kept whole rather than lost.
        {"host.virtual", "host.virtual"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        test::RecordingServiceHost host;
        services::FrmWhois frm(host);
        frm.setText4(c.written);
        EXPECT_EQ(frm.Text4(), c.shown);
    }
}

TEST(Whois, AResultFillsTheBoxesEmptiesTheListAndShows)
{
    test::RecordingServiceHost host;
    services::FrmWhois frm(host);
    EXPECT_EQ(frm.Text5(), QStringLiteral("No Disponible"));
    int shown = 0;
    QObject::connect(&frm, &services::FrmWhois::showRequested, [&] { ++shown; });

    irc::ReplyEvents::Whois w;
    w.WhoNick = QStringLiteral("ana ");
    w.WhoUserHost = QStringLiteral("~ana host.virtual");
    w.WhoRealName = QStringLiteral("Ana Garcia");
    w.WhoServer = QStringLiteral("Servidor de pruebas");
    w.WhoChannels = QStringLiteral("sala | musica | ");
    frm.showWhois(w);
    EXPECT_EQ(frm.caption(), QStringLiteral("Quien es ana "));
    EXPECT_EQ(frm.Text1(), QStringLiteral("Ana Garcia"));
    EXPECT_EQ(frm.Text3(), QStringLiteral("Servidor de pruebas"));
    EXPECT_EQ(frm.Text4(), QStringLiteral(" host.virtual"));
    // No 307 came: the state is empty, not the initial text.
    EXPECT_EQ(frm.Text5(), QString());
    EXPECT_EQ(frm.List1(), (QStringList{"sala", "musica"}));
    EXPECT_EQ(shown, 1);

    // The same rooms again: the list shows them once, not twice and not none.
    frm.showWhois(w);
    EXPECT_EQ(frm.List1(), (QStringList{"sala", "musica"}));
}

TEST(Whois, AClickOnARoomJoinsItInLowerCase)
{
    test::RecordingServiceHost host;
    services::FrmWhois frm(host);
    frm.setText2(QStringLiteral("Sala | MUSICA"));
    frm.List1_Click(1);
    frm.List1_Click(5);
    frm.List1_Click(-1);
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("JOIN #musica")});
}

}  // namespace
