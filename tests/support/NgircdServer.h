#pragma once
// A private ngIRCd on a free loopback port, with a generated configuration
// (no PAM, ident or DNS look-ups). Stopped when the object goes away.

#include "support/TestIrcServer.h"

namespace quibra::test {

class NgircdServer final : public TestIrcServer {
public:
    NgircdServer() = default;

    // Only ports that fit a signed 16-bit number (what the server list can hold).
    void useLowPorts() { lowPorts_ = true; }
    // Also listens with TLS on tlsPort(), with this certificate and key (PEM).
    void enableTls(const QString& certificateFile, const QString& keyFile)
    {
        certificateFile_ = certificateFile;
        keyFile_ = keyFile;
    }
    quint16 tlsPort() const { return tlsPort_; }

private:
    QStringList prepare() override;
    QList<quint16> otherPorts() const override { return {tlsPort_}; }

    quint16 tlsPort_ = 0;
    QString certificateFile_;
    QString keyFile_;
};

}  // namespace quibra::test
