// The whole program, started with a link, connects and joins, on each test server.
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/TestIrcServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quibra;
using Kind = test::TestIrcServer::Kind;

namespace {

// Runs once for each server kind listed at the instantiation below; each run is named with that
// kind's kindName.
struct Smoke : ::testing::TestWithParam<Kind> {};

TEST_P(Smoke, ProgramStartedWithALinkJoinsTheRoom)
{
    // The factory builds the server for the current kind, and a failed start ends the run with the
    // server's own error text.
    const std::unique_ptr<test::TestIrcServer> server = test::TestIrcServer::create(GetParam());
    ASSERT_TRUE(server->start()) << server->error().toStdString();
    // ana joins #sala first, so the program's later JOIN reaches her as a line that begins
    // ":prueba!".
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server->port()));
    ana.sendLine(QStringLiteral("JOIN #sala"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN")).isEmpty());

    QTemporaryDir files;
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windowed program run with no display, and QUIBRA_FILES sends
    // its files to a temporary folder that goes away with `files`.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIBRA_FILES"), files.path());
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    // The only argument is the link: host, the server's port, the room without '#', and the nick.
    client.start(QStringLiteral(QUIBRA_CLIENT_BINARY),
                 {QStringLiteral("irc://127.0.0.1:%1/sala?nick=prueba").arg(server->port())});
    ASSERT_TRUE(client.waitForStarted(5000));

    // Waits up to ten seconds; on failure the merged output of the client is printed after the
    // line that arrived.
    const QString join = ana.waitForLine(QStringLiteral(":prueba!"), 10000);
    EXPECT_TRUE(join.contains(QStringLiteral(" JOIN ")) && join.contains(QStringLiteral("#sala")))
        << join.toStdString() << "\n"
        << client.readAll().toStdString();

    // Asks the program to end, and kills it if it has not ended within three seconds, so no client
    // process outlives the run.
    client.terminate();
    if (!client.waitForFinished(3000)) {
        client.kill();
        client.waitForFinished(2000);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, Smoke, ::testing::Values(Kind::Ngircd, Kind::Inspircd),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(test::TestIrcServer::kindName(info.param));
                         });

}  // namespace
