#pragma once
// A keyring in memory that answers at once, or fails when told to.

#include "platform/SecretStore.h"

#include <QHash>

namespace quibra::test {

class FakeSecretStore final : public platform::SecretStore {
public:
    void readSecret(const QString& key, std::function<void(bool, const QString&)> done) override
    {
        ++reads;
        done(available, available ? secrets.value(key) : QString());
    }
    void writeSecret(const QString& key, const QString& value, std::function<void(bool)> done) override
    {
        ++writes;
        if (available) {
            if (value.isEmpty())
                secrets.remove(key);
            else
                secrets.insert(key, value);
        }
        if (done)
            done(available);
    }

    bool available = true;
    QHash<QString, QString> secrets;
    int reads = 0;
    int writes = 0;
};

}  // namespace quibra::test
