// TLS against a real ngIRCd with certificates made by the test: verified,
// refused with the reason and fingerprint, and trusted by the user.
#include "config/CertificateTrust.h"
#include "common/FilesFolder.h"
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/TestCertificates.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace quibra;
using test::waitFor;

namespace {

QString trustFile()
{
    return filesPath(QString::fromLatin1(config::kCertificateTrustFileName));
}

// Each test starts with nothing trusted (the file outlives a client).
struct FreshTrust {
    FreshTrust() { QFile::remove(trustFile()); }
};

// What outlives the client: the trust file is gone before it reads it, the
// server is made before it and stops after it.
struct TlsServer {
    FreshTrust fresh;
    test::TestCertificates certificates;
    test::NgircdServer server;
};

struct TlsFixture : ::testing::Test, TlsServer, test::LiveClientWorld<> {

    void startServer(bool selfSigned)
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "Qt has no TLS backend here";
        ASSERT_TRUE(certificates.make()) << certificates.error().toStdString();
        if (selfSigned)
            server.enableTls(certificates.selfSignedCertificate(), certificates.selfSignedKey());
        else
            server.enableTls(certificates.signedCertificate(), certificates.signedKey());
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        newClient();
    }

    // A client as the program starts it: it reads the trust file anew.
    void newClient() { restart(); }

    void connectTo(const QString& host, const QString& nick)
    {
        test::LiveClientWorld<>::connectTo(app::IrcLink{host, server.tlsPort(), QStringLiteral("#segura"), nick, true});
    }

    bool welcomed() const { return consoleHas(QStringLiteral("Bienvenido")) || consoleHas(QStringLiteral("Welcome")); }
    QString console() const { return frm.status().text(); }
};

TEST_F(TlsFixture, ASelfSignedCertificateIsRefusedUntilTheUserTrustsItForThatServer)
{
    startServer(true);
    const QString print = test::TestCertificates::fingerprint(certificates.selfSignedCertificate());
    ASSERT_FALSE(print.isEmpty());

    dialogs.boxAnswers = {platform::BoxAnswer::No};
    connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("cauto"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.boxes.isEmpty(); })) << console().toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(print)) << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("firmado por s\u00ed mismo")));
    EXPECT_TRUE(consoleHas(print));
    EXPECT_FALSE(frm.isConnected());
    EXPECT_FALSE(QFile::exists(trustFile()));
    // Nothing was said in the clear or otherwise: no registration happened.
    EXPECT_FALSE(waitFor([&] { return welcomed(); }, 1000));

    dialogs.boxes.clear();
    dialogs.boxAnswers = {platform::BoxAnswer::Yes};
    connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("cauto"));
    ASSERT_TRUE(waitFor([&] { return welcomed(); })) << console().toStdString();
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(frm.isConnected());
    {
        QFile f(trustFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ("127.0.0.1:" + QString::number(server.tlsPort()) + u'=' + print + u'\n').toUtf8());
    }

    // The next run connects without asking...
    newClient();
    dialogs.boxes.clear();
    connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("cauto2"));
    ASSERT_TRUE(waitFor([&] { return welcomed(); })) << console().toStdString();
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // ...but the trust is for that server name and port only.
    dialogs.boxAnswers = {platform::BoxAnswer::No};
    connectTo(QStringLiteral("localhost"), QStringLiteral("cauto3"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.boxes.isEmpty(); })) << console().toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(print));
}

struct KnownAuthority : TlsFixture {
    QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    void SetUp() override
    {
        startServer(false);
        if (IsSkipped() || HasFatalFailure())
            return;
        // The machine's authorities plus the test's own, as if it were a public one.
        QSslConfiguration withOurs = saved;
        withOurs.addCaCertificates(certificates.caCertificate());
        QSslConfiguration::setDefaultConfiguration(withOurs);
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(saved); }
};

TEST_F(KnownAuthority, ACertificateItSignedForTheNameConnectsWithoutAsking)
{
    connectTo(QStringLiteral("localhost"), QStringLiteral("segura"));
    ASSERT_TRUE(waitFor([&] { return welcomed(); })) << console().toStdString();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_TRUE(frm.isConnected());
}

TEST_F(KnownAuthority, TheRightCertificateForAnotherNameIsRefusedNamingTheReason)
{
    dialogs.boxAnswers = {platform::BoxAnswer::No};
    connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("segura"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.boxes.isEmpty(); })) << console().toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("no es para el nombre \"127.0.0.1\"")))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(test::TestCertificates::fingerprint(certificates.signedCertificate())));
    EXPECT_FALSE(frm.isConnected());
}

}  // namespace
