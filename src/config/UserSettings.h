#pragma once
// The user's personal settings and their file, "Quibra Irc.nt".
//
// Format: Windows-1252 text, one line per key, CR LF line ends, the key (with
// its "=") followed directly by the value, all 17 keys in a fixed order.
// A line break inside a value is written as CR LF followed by "=": a line that
// starts with "=" continues the value of the line before it. Files without
// such lines read exactly as they always did.
// Optional keys follow the 17, each written only when it has a value, so a
// file without them is written exactly as before.

#include <QString>

namespace quibra::config {

struct UserSettings {
    QString Nick;
    QString Alterno;
    QString Password;
    QString AdornoIzquierdo;
    QString AdornoDerecho;
    QString ColorIzquierdo;
    QString ColorDerecho;
    qint16 ColorCentral = 0;
    qint16 ColorFondo = 0;
    QString Bold;
    QString Under;
    QString Ital;
    QString Contestadora;
    QString Location;
    QString Flash;
    QString Canal;
    QString CanalPass;
    // Optional: where the promotion notice is asked (no value: never).
    QString Publicidad;
    // Optional: "1" when the options "Mostrar hora" and "Guardar registros" are on (no value: off).
    QString MostrarHora;
    QString GuardarRegistros;
    // Optional: "0" when the desktop notifications are off (no value: on).
    QString Notificaciones;

    bool operator==(const UserSettings&) const = default;
};

inline constexpr const char* kSettingsFileName = "Quibra Irc.nt";

// Reads the file into `settings`; keys that do not occur keep their value.
// False when the file cannot be opened (nothing changes then).
bool LoadSettings(const QString& path, UserSettings& settings);
// Parses the file's bytes (what LoadSettings does after opening it).
void parseSettings(const QByteArray& bytes, UserSettings& settings);

// The file's bytes for `settings`: the 17 lines in their write order.
QByteArray formatSettings(const UserSettings& settings);
// Writes the whole file through a temporary file renamed over the old one,
// creating the folder when missing. False, with the reason, when it fails.
bool SaveSettings(const QString& path, const UserSettings& settings, QString* error = nullptr);

}  // namespace quibra::config
