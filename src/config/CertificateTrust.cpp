/*
 * Keeps pinned certificate fingerprints per host and port in a text file of
 * "host:port=FINGERPRINT" lines. The constructor loads the file, pinned looks a pin up, and trust
 * adds one and rewrites the whole file. Hosts are keyed trimmed and lower case, so lookups ignore
 * letter case.
 */
#include "config/CertificateTrust.h"

#include <QFile>
#include <QSaveFile>

namespace quibra::config {

namespace {

QString keyFor(const QString& host, quint16 port)
{
    return host.trimmed().toLower() + u':' + QString::number(port);
}

// A host as a server list can name it: no blanks, no controls, no "=".
bool plausibleHost(QStringView host)
{
    // Blanks and control characters would break a line of the file, and "=" separates the key from
    // the fingerprint. A host holding any of them would not read back.
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QChar c : host) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'=' || c == u'[' || c == u']')
            return false;
    }
    return true;
}

}  // namespace

CertificateTrust::CertificateTrust(QString path) : path_(std::move(path))
{
    load();
}

void CertificateTrust::load()
{
    // The pins are cleared first, so a missing or oversized file leaves none.
    pins_.clear();
    QFile file(path_);
    // Far more than any real list; a huge file is not ours.
    if (file.open(QIODevice::ReadOnly) && file.size() <= (1 << 20))
        pins_ = parse(file.readAll());
}

QString CertificateTrust::pinned(const QString& host, quint16 port) const
{
    return pins_.value(keyFor(host, port));
}

bool CertificateTrust::trust(const QString& host, quint16 port, const QString& fingerprint)
{
    const QString print = normalizeFingerprint(fingerprint);
    if (print.isEmpty() || !plausibleHost(host.trimmed()))
        return false;
    pins_.insert(keyFor(host, port), print);
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(format(pins_));
    return file.commit();
}

QString CertificateTrust::normalizeFingerprint(const QString& text)
{
    const QString print = text.trimmed().toUpper();
    // 95 characters are 32 hex pairs with 31 colons between them. Every third position (2, 5, 8,
    // ...) must be a colon.
    if (print.size() != 32 * 3 - 1)
        return {};
    for (qsizetype i = 0; i < print.size(); ++i) {
        const QChar c = print[i];
        const bool ok = (i % 3 == 2) ? c == u':' : ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
        if (!ok)
            return {};
    }
    return print;
}

QMap<QString, QString> CertificateTrust::parse(const QByteArray& bytes)
{
    QMap<QString, QString> pins;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString where = line.left(eq).trimmed();
        // The port follows the last colon, so a numeric IPv6 host keeps its own.
        const qsizetype colon = where.lastIndexOf(u':');
        // This skips a key with no colon or nothing before it. "irc.x:6697=AB:..." gives host
        // "irc.x" and port 6697.
        if (colon <= 0)
            continue;
        bool ok = false;
        const uint port = where.mid(colon + 1).toUInt(&ok);
        const QString host = where.left(colon);
        const QString print = normalizeFingerprint(line.mid(eq + 1));
        if (!ok || port == 0 || port > 65535 || !plausibleHost(host) || print.isEmpty())
            continue;
        pins.insert(keyFor(host, quint16(port)), print);
    }
    return pins;
}

QByteArray CertificateTrust::format(const QMap<QString, QString>& pins)
{
    QByteArray out;
    // QMap iterates in key order, so the file is rewritten sorted, one pin per line, in the form
    // parse reads.
    for (auto it = pins.cbegin(); it != pins.cend(); ++it)
        out += (it.key() + u'=' + it.value()).toUtf8() + '\n';
    return out;
}

}  // namespace quibra::config
