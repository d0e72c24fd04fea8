#include "support/NgircdServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quibra::test {

NgircdServer::NgircdServer() = default;

NgircdServer::~NgircdServer()
{
    stop();
}

quint16 NgircdServer::freePort(bool low)
{
    QTcpServer probe;
    if (low) {
        for (quint16 port = 20000 + quint16(QCoreApplication::applicationPid() % 5000); port < 32000; ++port) {
            if (probe.listen(QHostAddress::LocalHost, port)) {
                probe.close();
                return port;
            }
        }
        return 0;
    }
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool NgircdServer::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort(lowPorts_);
        tlsPort_ = 0;
        QString tls;
        if (!certificateFile_.isEmpty()) {
            // The free port just found is still free: ask until another comes.
            for (int i = 0; i < 50 && (tlsPort_ == 0 || tlsPort_ == port_); ++i)
                tlsPort_ = freePort(false);
            tls = QStringLiteral("[SSL]\nCertFile = %1\nKeyFile = %2\nPorts = %3\n")
                      .arg(certificateFile_, keyFile_)
                      .arg(tlsPort_);
        }
        const QString conf = dir_.filePath(QStringLiteral("ngircd.conf"));
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error_ = QStringLiteral("cannot write the configuration");
            return false;
        }
        file.write(QStringLiteral("[Global]\n"
                                  "Name = irc.quibra.test\n"
                                  "Info = Quibra test server\n"
                                  "AdminInfo1 = Quibra tests\n"
                                  "AdminEMail = tests@quibra.invalid\n"
                                  "Listen = 127.0.0.1\n"
                                  "Ports = %1\n"
                                  "MotdPhrase = \"Bienvenido al servidor de pruebas\"\n"
                                  "[Limits]\n"
                                  "MaxConnectionsIP = 0\n"
                                  "MaxJoins = 0\n"
                                  "PingTimeout = %2\n"
                                  "PongTimeout = 20\n"
                                  "[Options]\n"
                                  "PAM = no\n"
                                  "Ident = no\n"
                                  "DNS = no\n")
                           .arg(port_)
                           .arg(pingTimeout_)
                           .toUtf8() +
                       tls.toUtf8());
        file.close();

        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(QStringLiteral(QUIBRA_NGIRCD), {QStringLiteral("-n"), QStringLiteral("-f"), conf});
        if (!process_->waitForStarted(5000)) {
            error_ = QStringLiteral("ngircd did not start: ") + process_->errorString();
            process_.reset();
            return false;
        }
        QDeadlineTimer deadline(10000);
        auto listening = [](quint16 port) {
            if (port == 0)
                return true;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            const bool up = probe.waitForConnected(200);
            probe.abort();
            return up;
        };
        while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
            if (listening(port_) && listening(tlsPort_))
                return true;
            QThread::msleep(50);
        }
        error_ = QStringLiteral("ngircd did not listen: ") + QString::fromLocal8Bit(process_->readAll());
        stop();
    }
    return false;
}

void NgircdServer::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    process_.reset();
}

QString NgircdServer::log() const
{
    return process_ ? QString::fromLocal8Bit(process_->readAll()) : QString();
}

}  // namespace quibra::test
