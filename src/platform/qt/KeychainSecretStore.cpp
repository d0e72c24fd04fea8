/*
 * Stores and reads named secrets in the desktop keyring under one service name, through QtKeychain
 * jobs that run asynchronously. Each call creates a job that deletes itself once finished, and the
 * outcome reaches the caller only through the `done` callback, never as a return value. Writing an
 * empty value removes the entry instead of storing it.
 */
#include "platform/qt/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

namespace quibra::platform::qt {

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

void KeychainSecretStore::readSecret(const QString& key, std::function<void(bool, const QString&)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    // `done` is moved into the slot, so it lives as long as the job's connection and runs once,
    // when the job finishes.
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        // A missing entry still counts as success with an empty value, so callers see "never
        // stored" and "stored empty" alike. Only other errors report false.
        if (read->error() == QKeychain::NoError)
            done(true, read->textData());
        else if (read->error() == QKeychain::EntryNotFound)
            done(true, QString());
        else
            done(false, QString());
    });
    job->start();
}

void KeychainSecretStore::writeSecret(const QString& key, const QString& value, std::function<void(bool)> done)
{
    // An empty value deletes the entry. Deleting one that is not there also reports success, so
    // clearing a secret twice is harmless.
    if (value.isEmpty()) {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setAutoDelete(true);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
            if (done)
                done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
        });
        job->start();
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
        if (done)
            done(j->error() == QKeychain::NoError);
    });
    job->start();
}

}  // namespace quibra::platform::qt
