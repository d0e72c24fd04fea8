#pragma once
// Certificates the user chose to trust although they failed verification,
// each for one server only: "Quibra Irc.certs" beside the server list, one
// "host:port=AB:CD:..." line (SHA-256 fingerprint) per server, UTF-8.
// Lines that are not of that form are skipped and dropped on the next save.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace quibra::config {

inline constexpr const char* kCertificateTrustFileName = "Quibra Irc.certs";

class CertificateTrust {
public:
    explicit CertificateTrust(QString path);

    // Reads the file again (a missing file trusts nothing).
    void load();
    // The fingerprint trusted for host:port, or an empty text.
    QString pinned(const QString& host, quint16 port) const;
    // Trusts `fingerprint` for host:port (replacing an older one) and saves.
    // False when the file could not be written; the trust holds for this run.
    bool trust(const QString& host, quint16 port, const QString& fingerprint);

    const QString& path() const { return path_; }
    qsizetype size() const { return pins_.size(); }

    // The entries of the file's bytes: key "host:port" (host in lower case).
    static QMap<QString, QString> parse(const QByteArray& bytes);
    static QByteArray format(const QMap<QString, QString>& pins);
    // "AB:CD:..." with 32 pairs of hex digits, in upper case; empty if not that.
    static QString normalizeFingerprint(const QString& text);

private:
    QString path_;
    QMap<QString, QString> pins_;
};

}  // namespace quibra::config
