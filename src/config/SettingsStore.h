#pragma once
// Keeps UserSettings in memory, reads and writes its file, and keeps the two
// passwords in the desktop keyring instead: the file holds their keys with
// empty values. Problems are told once through the notice callback.

#include "config/UserSettings.h"
#include "platform/SecretStore.h"

#include <functional>

namespace quibra::config {

class SettingsStore {
public:
    using Notice = std::function<void(const QString&)>;

    SettingsStore(QString path, platform::SecretStore& secrets, Notice notice = {});

    UserSettings& settings() { return settings_; }
    const UserSettings& settings() const { return settings_; }
    QString path() const { return path_; }

    // Reads the file; a password found in clear there moves to the keyring,
    // otherwise the keyring's copies fill the two password fields.
    void LoadSettings();
    // Writes the file (passwords blanked) and the passwords to the keyring.
    // False when the file could not be written.
    bool SaveSettings();

    bool keyringAvailable() const { return keyringOk_; }

private:
    // `stored` runs once the keyring holds the value.
    void storeSecret(const QString& key, const QString& value, std::function<void()> stored = {});
    // The file, with the passwords' keys left empty.
    bool writeFile();
    void keyringFailed();

    QString path_;
    platform::SecretStore& secrets_;
    Notice notice_;
    UserSettings settings_;
    QString storedPassword_;
    QString storedCanalPass_;
    bool keyringOk_ = true;
    bool toldKeyring_ = false;
    bool toldWrite_ = false;
};

}  // namespace quibra::config
