#pragma once

#include "platform/SecretStore.h"

namespace quibra::platform::qt {

// The desktop keyring through QtKeychain (Secret Service on Linux).
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Quibra"));
    void readSecret(const QString& key, std::function<void(bool ok, const QString& value)> done) override;
    void writeSecret(const QString& key, const QString& value, std::function<void(bool ok)> done) override;

private:
    QString service_;
};

}  // namespace quibra::platform::qt
