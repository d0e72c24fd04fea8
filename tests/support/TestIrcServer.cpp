/*
 * Runs a real IRC server program as a child process for tests. start picks a port and asks the
 * subclass's prepare for configuration and command line. It then launches the program and polls
 * until every required port accepts connections. stop terminates and reaps the process, keeping
 * what it printed. restart reuses the previous port through samePort_. output_ holds the last
 * run's output after stop, until the next launch clears it.
 */
#include "support/TestIrcServer.h"

#include "support/InspircdServer.h"
#include "support/NgircdServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quibra::test {

std::unique_ptr<TestIrcServer> TestIrcServer::create(Kind kind)
{
    switch (kind) {
    case Kind::Ngircd:
        return std::make_unique<NgircdServer>();
    case Kind::Inspircd:
        return std::make_unique<InspircdServer>();
    }
    // Reached only for a Kind value outside the enumerators.
    return nullptr;
}

const char* TestIrcServer::kindName(Kind kind)
{
    return kind == Kind::Ngircd ? "ngircd" : "inspircd";
}

TestIrcServer::~TestIrcServer()
{
    stop();
}

quint16 TestIrcServer::freePort(bool low)
{
    QTcpServer probe;
    if (low) {
        // Low mode scans upward from a start spread by process id, so parallel test processes tend
        // to try different ports. Example: pid 12345 starts at 22345. It returns 0 if no port up
        // to 31999 is free.
        for (quint16 port = 20000 + quint16(QCoreApplication::applicationPid() % 5000); port < 32000; ++port) {
            if (probe.listen(QHostAddress::LocalHost, port)) {
                probe.close();
                return port;
            }
        }
        return 0;
    }
    // Port 0 lets the system pick; the port is then released so the server can bind it.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool TestIrcServer::writeFile(const QString& name, const QByteArray& content)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        error_ = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    return true;
}

bool TestIrcServer::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // A port found free may be taken again before the server binds it: retry.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // On restart, samePort_ keeps the previous port; otherwise each attempt takes a fresh one.
        if (!samePort_ || port_ == 0)
            port_ = freePort(lowPorts_);
        // prepare runs after the port is chosen, so the configuration it writes names that port.
        const QStringList command = prepare();
        if (command.isEmpty())
            return false;
        const QString name = QFileInfo(command.first()).fileName();
        output_.clear();
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setWorkingDirectory(dir_.path());
        process_->start(command.first(), command.mid(1));
        if (!process_->waitForStarted(5000)) {
            error_ = name + QStringLiteral(" did not start: ") + process_->errorString();
            process_.reset();
            return false;
        }
        auto listening = [](quint16 port) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            // Each probe is a 200 ms connect attempt; a refused or timed-out connect means the
            // port is not up yet.
            const bool up = probe.waitForConnected(200);
            probe.abort();
            return up;
        };
        auto allListening = [&] {
            if (!listening(port_))
                return false;
            for (quint16 other : otherPorts()) {
                if (other != 0 && !listening(other))
                    return false;
            }
            return true;
        };
        QDeadlineTimer deadline(10000);
        // Waits up to 10 seconds, but gives up at once if the process exits.
        while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
            if (allListening())
                return true;
            QThread::msleep(50);
        }
        // stop also collects what the process printed, so log() can report it.
        stop();
        error_ = name + QStringLiteral(" did not listen: ") + log();
    }
    // After three failed attempts, error_ holds the last attempt's reason.
    return false;
}

bool TestIrcServer::restart()
{
    stop();
    samePort_ = true;
    const bool up = start();
    // Reset so that a later plain start picks a new port.
    samePort_ = false;
    return up;
}

void TestIrcServer::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // Asks politely first, and kills only if the process is still running after 3 seconds.
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    // Drains the final output before the QProcess is freed; output_ keeps it for log().
    output();
    process_.reset();
}

QString TestIrcServer::output() const
{
    if (process_)
        output_ += QString::fromLocal8Bit(process_->readAll());
    return output_;
}

QString TestIrcServer::log() const
{
    return output();
}

}  // namespace quibra::test
