#pragma once
// Certificates made for one test run with openssl: a certificate authority,
// a server certificate for "localhost" it signed, and a self-signed one.

#include <QString>
#include <QTemporaryDir>

namespace quibra::test {

class TestCertificates {
public:
    // False (with the reason in error()) when openssl failed.
    bool make();

    QString caCertificate() const { return path("ca.pem"); }
    QString signedCertificate() const { return path("signed.pem"); }
    QString signedKey() const { return path("signed.key"); }
    QString selfSignedCertificate() const { return path("self.pem"); }
    QString selfSignedKey() const { return path("self.key"); }
    QString error() const { return error_; }

    // "AB:CD:..." SHA-256 fingerprint of a PEM certificate file.
    static QString fingerprint(const QString& pemFile);

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    bool openssl(const QStringList& arguments);

    QTemporaryDir dir_;
    QString error_;
};

}  // namespace quibra::test
