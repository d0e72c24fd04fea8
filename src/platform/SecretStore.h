#pragma once
// Passwords live in the desktop's keyring, never in the client's files.
// Every call answers later through its callback.

#include <QString>

#include <functional>

namespace quibra::platform {

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // ok false means the keyring could not be reached (or refused).
    // A key that is not stored answers ok with an empty value.
    virtual void readSecret(const QString& key, std::function<void(bool ok, const QString& value)> done) = 0;
    // An empty value removes the key.
    virtual void writeSecret(const QString& key, const QString& value, std::function<void(bool ok)> done) = 0;
};

}  // namespace quibra::platform
