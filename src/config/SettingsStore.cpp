#include "config/SettingsStore.h"

namespace quibra::config {

namespace {
const QString kPasswordKey = QStringLiteral("Password");
const QString kCanalPassKey = QStringLiteral("CanalPass");
}  // namespace

SettingsStore::SettingsStore(QString path, platform::SecretStore& secrets, Notice notice)
    : path_(std::move(path)), secrets_(secrets), notice_(std::move(notice))
{
}

void SettingsStore::keyringFailed()
{
    keyringOk_ = false;
    if (toldKeyring_ || !notice_)
        return;
    toldKeyring_ = true;
    notice_(QStringLiteral("<!> El llavero del escritorio no responde: las contrase\u00f1as solo se recuerdan "
                           "durante esta sesion."));
}

void SettingsStore::storeSecret(const QString& key, const QString& value, std::function<void()> stored)
{
    QString& kept = key == kPasswordKey ? storedPassword_ : storedCanalPass_;
    if (kept == value)
        return;
    kept = value;
    secrets_.writeSecret(key, value, [this, stored = std::move(stored)](bool ok) {
        if (!ok) {
            keyringFailed();
            return;
        }
        if (stored)
            stored();
    });
}

bool SettingsStore::writeFile()
{
    UserSettings onDisk = settings_;
    onDisk.Password.clear();
    onDisk.CanalPass.clear();
    QString error;
    if (config::SaveSettings(path_, onDisk, &error))
        return true;
    if (!toldWrite_ && notice_) {
        toldWrite_ = true;
        notice_(QStringLiteral("<!> No se pudo guardar la configuracion en ") + path_ + QStringLiteral(": ") + error);
    }
    return false;
}

void SettingsStore::LoadSettings()
{
    config::LoadSettings(path_, settings_);
    struct Secret {
        QString key;
        QString UserSettings::*field;
    };
    for (const Secret& s : {Secret{kPasswordKey, &UserSettings::Password}, Secret{kCanalPassKey, &UserSettings::CanalPass}}) {
        const QString inFile = settings_.*(s.field);
        if (!inFile.isEmpty()) {
            // An old file with the password in clear: move it to the keyring,
            // and out of the file once the keyring holds it.
            storeSecret(s.key, inFile, [this] { writeFile(); });
            continue;
        }
        // Read again during the run: what the keyring was last known to hold
        // fills the field at once, not only when the keyring answers (which
        // may be later, or never when there is none).
        const QString& known = s.key == kPasswordKey ? storedPassword_ : storedCanalPass_;
        if (!known.isEmpty())
            settings_.*(s.field) = known;
        secrets_.readSecret(s.key, [this, s](bool ok, const QString& value) {
            if (!ok) {
                keyringFailed();
                return;
            }
            (s.key == kPasswordKey ? storedPassword_ : storedCanalPass_) = value;
            if ((settings_.*(s.field)).isEmpty())
                settings_.*(s.field) = value;
        });
    }
}

bool SettingsStore::SaveSettings()
{
    storeSecret(kPasswordKey, settings_.Password);
    storeSecret(kCanalPassKey, settings_.CanalPass);
    return writeFile();
}

}  // namespace quibra::config
