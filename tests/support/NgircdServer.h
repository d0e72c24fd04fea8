#pragma once
// A private ngIRCd on a free loopback port, with a generated configuration
// (no PAM, ident or DNS look-ups). Stopped when the object goes away.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quibra::test {

class NgircdServer {
public:
    NgircdServer();
    ~NgircdServer();
    NgircdServer(const NgircdServer&) = delete;
    NgircdServer& operator=(const NgircdServer&) = delete;

    // Starts the server; false (with the reason in error()) when it does not come up.
    bool start();
    // Seconds of silence before the server pings a client (set before start).
    void setPingTimeout(int seconds) { pingTimeout_ = seconds; }
    // Only ports that fit a signed 16-bit number (what the server list can hold).
    void useLowPorts() { lowPorts_ = true; }
    // Also listens with TLS on tlsPort(), with this certificate and key (PEM).
    void enableTls(const QString& certificateFile, const QString& keyFile)
    {
        certificateFile_ = certificateFile;
        keyFile_ = keyFile;
    }
    void stop();

    quint16 port() const { return port_; }
    quint16 tlsPort() const { return tlsPort_; }
    QString serverName() const { return QStringLiteral("irc.quibra.test"); }
    QString error() const { return error_; }
    QString log() const;

    static quint16 freePort(bool low = false);

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    quint16 tlsPort_ = 0;
    QString certificateFile_;
    QString keyFile_;
    int pingTimeout_ = 120;
    bool lowPorts_ = false;
    QString error_;
};

}  // namespace quibra::test
