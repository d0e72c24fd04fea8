/*
 * Tests CertificateTrust, which pins a certificate fingerprint to a lower-cased "host:port" key.
 * parse reads file bytes into a key-to-fingerprint map and drops each line it cannot read back.
 * The constructor loads a file, trust adds a pin and rewrites the file, and pinned looks up a host
 * and port, returning an empty string when nothing is pinned. Each test writes into its own
 * QTemporaryDir.
 */
#include "config/CertificateTrust.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quibra::config::CertificateTrust;

namespace {

// 32 colon-separated hex pairs in upper case: the form a parsed pin is expected to hold whatever
// case the file used.
const QString kPrint = QStringLiteral(
    "0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9:0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9");

TEST(CertificateTrust, ReadsOnlyWellFormedLines)
{
    const QByteArray good = kPrint.toLatin1();
    // The lower-case copy must still parse to kPrint, so digits come back upper-cased.
    const QByteArray lower = kPrint.toLower().toLatin1();
    // Hosts are lower-cased, and blanks and a trailing CR are trimmed. The port follows the last
    // colon, so "::1:6697" keeps "::1" as its host. Ports 0 and 70000 are refused.
    const struct {
        const char* name;
        QByteArray line;
        QString key;  // empty: skipped
    } cases[] = {
        {"plain", "irc.example.net:6697=" + good, "irc.example.net:6697"},
        {"lower case digits and host", "IRC.Example.NET:6697=" + lower, "irc.example.net:6697"},
        {"blanks and CR around", "  irc.example.net:6697 = " + good + "\r", "irc.example.net:6697"},
        {"numeric IPv6 host", "::1:6697=" + good, "::1:6697"},
        {"comment", "# irc.example.net:6697=" + good, ""},
        {"no port", "irc.example.net=" + good, ""},
        {"port zero", "irc.example.net:0=" + good, ""},
        {"port too big", "irc.example.net:70000=" + good, ""},
        {"blank inside the host", "irc example.net:6697=" + good, ""},
        {"control character in the host", "irc\x01.net:6697=" + good, ""},
        {"short fingerprint", "irc.example.net:6697=0A:1B", ""},
        {"not hex", "irc.example.net:6697=" + QByteArray(good).replace("0A", "ZZ"), ""},
        {"no separators", "irc.example.net:6697=" + QByteArray(good).replace(":", ""), ""},
        {"NUL byte", QByteArray("irc.example.net:6697=", 21) + QByteArray(1, '\0') + good, ""},
        {"no equals sign", "irc.example.net:6697 " + good, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pins = CertificateTrust::parse(c.line);
        if (c.key.isEmpty()) {
            // gtest builds the streamed message only when the check fails, that is when the map is
            // not empty, so firstKey is never called on an empty map.
            EXPECT_TRUE(pins.isEmpty()) << pins.firstKey().toStdString();
        } else {
            ASSERT_EQ(pins.size(), 1);
            EXPECT_EQ(pins.firstKey(), c.key);
            EXPECT_EQ(pins.first(), kPrint);
        }
    }
}

// A junk line and an old pin are loaded, and only the pin counts. A mixed-case host and a
// lower-case fingerprint are trusted. A second object reading the same file then finds both pins,
// and only under their exact host and port.
TEST(CertificateTrust, TrustIsKeptOnDiskForThatServerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quibra Irc.certs"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("basura sin sentido\nirc.viejo.net:6697=" + kPrint.toLatin1() + "\n");
    }
    CertificateTrust trust(path);
    EXPECT_EQ(trust.size(), 1);
    ASSERT_TRUE(trust.trust(QStringLiteral("Irc.Example.net"), 6697, kPrint.toLower()));

    // A fresh object shows that the pin was written to the file, not only kept in memory.
    CertificateTrust again(path);
    EXPECT_EQ(again.pinned(QStringLiteral("irc.example.net"), 6697), kPrint);
    EXPECT_EQ(again.pinned(QStringLiteral("irc.viejo.net"), 6697), kPrint);
    EXPECT_EQ(again.pinned(QStringLiteral("irc.example.net"), 7000), QString());
    EXPECT_EQ(again.pinned(QStringLiteral("otro.example.net"), 6697), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The rewrite keeps only readable pins, so the junk line is gone.
    EXPECT_FALSE(f.readAll().contains("basura"));
}

// The path lies in folders that do not exist, so every write fails.
TEST(CertificateTrust, RefusesWhatCouldNotBeReadBackAndSurvivesAnUnwritableFile)
{
    QTemporaryDir dir;
    CertificateTrust trust(dir.filePath(QStringLiteral("no/existe/Quibra Irc.certs")));
    // A fingerprint that could not be read back ("AB:CD") and a host with a blank are refused and
    // leave no pin.
    EXPECT_FALSE(trust.trust(QStringLiteral("irc.example.net"), 6697, QStringLiteral("AB:CD")));
    EXPECT_FALSE(trust.trust(QStringLiteral("irc example.net"), 6697, kPrint));
    EXPECT_EQ(trust.size(), 0);
    // A good pin whose file cannot be written still holds for this run.
    EXPECT_FALSE(trust.trust(QStringLiteral("irc.example.net"), 6697, kPrint));
    EXPECT_EQ(trust.pinned(QStringLiteral("irc.example.net"), 6697), kPrint);
}

}  // namespace
