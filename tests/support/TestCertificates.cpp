/*
 * Builds a throwaway certificate set in a temporary folder by running the openssl command line.
 * make writes an extensions file, then makes a CA and a localhost request that the CA signs. It
 * also makes a separate self-signed certificate, stopping at the first failing step. The accessors
 * only build paths inside the folder, so they name real files only after make succeeded. The
 * folder and its files go away with the object.
 */
#include "support/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>

namespace quibra::test {

bool TestCertificates::openssl(const QStringList& arguments)
{
    QProcess process;
    // Merged channels put openssl's diagnostics into the single stream read for error_.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral("openssl"), arguments);
    // A 30-second time-out, a crash or a nonzero exit all count as failure. error_ then keeps the
    // command, its output and Qt's process error text.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = QStringLiteral("openssl ") + arguments.join(u' ') + QStringLiteral(": ") +
                 QString::fromLocal8Bit(process.readAll()) + process.errorString();
        return false;
    }
    return true;
}

bool TestCertificates::make()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // Elliptic-curve keys: made at once, where RSA keys take a while.
    const QStringList newKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Extensions for the CA-signed server certificate: a localhost subject name, not a CA, server
    // authentication only.
    QFile extensions(path("signed.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the extensions file");
        return false;
    }
    extensions.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    // The order matters: ca.key and ca.pem must exist before the x509 -req step signs signed.csr
    // with them. && stops at the first failure, so error_ describes that step. Certificates are
    // valid for two days.
    return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                   QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                               QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=Quibra Test CA"), QStringLiteral("-addext"),
                               QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                               QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
           openssl(QStringList{QStringLiteral("req")} + newKey +
                   QStringList{QStringLiteral("-keyout"), QStringLiteral("signed.key"), QStringLiteral("-out"),
                               QStringLiteral("signed.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("signed.csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("signed.pem"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                    QStringLiteral("signed.ext")}) &&
           openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                   QStringList{QStringLiteral("-keyout"), QStringLiteral("self.key"), QStringLiteral("-out"),
                               QStringLiteral("self.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                               QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
}

QString TestCertificates::fingerprint(const QString& pemFile)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pemFile);
    if (certificates.isEmpty())
        return {};
    // Uppercase, colon-separated SHA-256 hex of the first certificate in the file, e.g.
    // "AB:CD:..."; empty when the file holds none or cannot be read.
    return QString::fromLatin1(certificates.first().digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

}  // namespace quibra::test
