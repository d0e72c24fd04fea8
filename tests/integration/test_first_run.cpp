// What a newcomer does first: the local server of "./run --local" and the
// program started on its room, with no settings and a fresh home folder.
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace quibra;

namespace {

// The server script of "./run --local", stopped when the test ends.
class LocalServer {
public:
    // Runs the setup script to completion with the pid file path as its only argument. The script
    // gets 15 seconds and must exit with status 0 and print the port on standard output. On
    // failure its standard error is kept for error(). Output that is not a number gives port 0,
    // which also counts as failure.
    bool start()
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::SeparateChannels);
        script.start(QStringLiteral(QUIBRA_SOURCE_DIR "/scripts/local-ngircd"), {pidFile()});
        if (!script.waitForFinished(15000) || script.exitCode() != 0) {
            error_ = QString::fromLocal8Bit(script.readAllStandardError());
            return false;
        }
        port_ = quint16(script.readAllStandardOutput().trimmed().toUInt());
        return port_ != 0;
    }
    // Reads the pid file that the script wrote. The first field is a process to signal and the
    // second a directory to delete. If the file is missing because start failed early, nothing is
    // stopped or removed.
    ~LocalServer()
    {
        QFile file(pidFile());
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
        // The guard keeps kill() away from pid 0 or a negative pid, since those would signal a
        // whole process group, including the test itself.
        if (!fields.isEmpty() && fields[0].toInt() > 0)
            ::kill(fields[0].toInt(), SIGTERM);
        if (fields.size() > 1)
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QString::fromLocal8Bit(fields[1])});
    }
    quint16 port() const { return port_; }
    QString error() const { return error_; }

private:
    QString pidFile() const { return dir_.filePath(QStringLiteral("pid")); }
    // Member destructors run after the destructor body, so the temporary directory, and the pid
    // file in it, still exist while ~LocalServer reads them.
    QTemporaryDir dir_;
    quint16 port_ = 0;
    QString error_;
};

// Ana joins the room before the client starts, so the guest's JOIN is something she can watch for.
TEST(FirstRun, TheLocalServerAndAFreshClientMeetInTheRoom)
{
    LocalServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    ana.sendLine(QStringLiteral("JOIN #sala"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN")).isEmpty());

    // An empty Files folder, a home that never saw the client.
    QTemporaryDir files;
    QTemporaryDir home;
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the client run with no display. With the XDG variables removed,
    // settings and data fall back under the empty HOME.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIBRA_FILES"), files.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    client.setProcessEnvironment(env);
    // Merged channels let the failure message below show everything the client printed.
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(QUIBRA_CLIENT_BINARY), {QStringLiteral("irc://127.0.0.1:%1/sala").arg(server.port())});
    ASSERT_TRUE(client.waitForStarted(5000));

    // The guest joins within seconds and stays.
    const QString join = ana.waitForLine(QStringLiteral(":Invit"), 10000);
    EXPECT_TRUE(join.contains(QStringLiteral(" JOIN ")) && join.contains(QStringLiteral("#sala")))
        << ana.lines().join(u'\n').toStdString() << client.readAll().toStdString();
    // Drops the leading ':' and keeps the text up to '!'. For example, ":Invit42!x@h JOIN #sala"
    // gives "Invit42".
    const QString guest = join.mid(1).section(u'!', 0, 0);
    ana.sendLine(QStringLiteral("PRIVMSG #sala :hola ") + guest);
    ana.sendLine(QStringLiteral("WHOIS ") + guest);
    // 319 is the WHOIS reply that lists a user's channels. Waiting for it is how the test tells
    // whether the guest is still in the room.
    EXPECT_FALSE(ana.waitForLine(QStringLiteral(" 319 ana ") + guest).isEmpty()) << "the guest left the room";

    // The client first gets a polite terminate and up to 3 seconds to end, then a kill.
    client.terminate();
    if (!client.waitForFinished(3000)) {
        client.kill();
        client.waitForFinished(2000);
    }
}

}  // namespace
