#pragma once
// A private IRC server for integration tests: a real server program on a free
// loopback port, with a configuration generated into a temporary folder and
// no DNS or ident look-ups. Stopped when the object goes away.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace quibra::test {

class TestIrcServer {
public:
    enum class Kind { Ngircd, Inspircd };
    // A server of that kind, not started yet.
    static std::unique_ptr<TestIrcServer> create(Kind kind);
    // "ngircd" or "inspircd": names test rows.
    static const char* kindName(Kind kind);

    virtual ~TestIrcServer();
    TestIrcServer(const TestIrcServer&) = delete;
    TestIrcServer& operator=(const TestIrcServer&) = delete;

    // Starts the server; false (with the reason in error()) when it does not come up.
    bool start();
    void stop();
    // Stops the server and starts it again on the port it had, as a server
    // that went away and came back; false when it does not come up there.
    bool restart();
    // Seconds of silence before the server pings a client (set before start).
    void setPingTimeout(int seconds) { pingTimeout_ = seconds; }

    quint16 port() const { return port_; }
    QString serverName() const { return QStringLiteral("irc.quibra.test"); }
    QString error() const { return error_; }
    // What the server printed, and its log file where it keeps one.
    virtual QString log() const;

    static quint16 freePort(bool low = false);

protected:
    TestIrcServer() = default;
    // Writes the configuration for port() into the folder and returns the
    // program followed by its arguments (it must stay in the foreground);
    // empty, with error_ set, when it cannot.
    virtual QStringList prepare() = 0;
    // Further ports that must listen before the server counts as up.
    virtual QList<quint16> otherPorts() const { return {}; }

    QString folder() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    bool writeFile(const QString& name, const QByteArray& content);

    int pingTimeout_ = 120;
    bool lowPorts_ = false;
    QString error_;

private:
    QString output() const;

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    mutable QString output_;
    quint16 port_ = 0;
    bool samePort_ = false;
};

// Failures name the server of their row.
inline void PrintTo(TestIrcServer::Kind kind, std::ostream* os)
{
    *os << TestIrcServer::kindName(kind);
}

}  // namespace quibra::test
