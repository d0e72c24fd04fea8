#pragma once
// A keyring in memory that answers at once, or fails when told to.

#include "platform/SecretStore.h"

#include <QHash>

#include <deque>
#include <functional>

namespace quibra::test {

class FakeSecretStore final : public platform::SecretStore {
public:
    void readSecret(const QString& key, std::function<void(bool, const QString&)> done) override
    {
        ++reads;
        if (holdReads) {
            heldReads.push_back([this, key, done = std::move(done)] {
                done(available, available ? secrets.value(key) : QString());
            });
            return;
        }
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
    // When set, reads answer only when the test runs heldReads (a slow keyring).
    bool holdReads = false;
    std::deque<std::function<void()>> heldReads;
    QHash<QString, QString> secrets;
    int reads = 0;
    int writes = 0;
};

}  // namespace quibra::test
