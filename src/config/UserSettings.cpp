/*
 * Reads and writes the user's settings file as key lines in a fixed format. kReadOrder maps each
 * key text to either a text field or a number field of UserSettings. parseSettings matches line
 * starts against it and joins continuation lines. formatSettings writes the kWriteOrder keys and
 * then the non-empty kOptionalKeys, turning line breaks into continuation lines, and SaveSettings
 * puts those bytes on disk through QSaveFile.
 */
#include "config/UserSettings.h"

#include "common/Cp1252.h"
#include "common/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quibra::config {

namespace {


// Exactly one of field and number is set: a text key uses field, a numeric key uses number.
struct Key {
    const char* text;
    QString UserSettings::*field;
    qint16 UserSettings::*number;
};

// The order in which a line is tested against the keys.
const Key kReadOrder[] = {
    {"Nick=", &UserSettings::Nick, nullptr},
    {"Alterno=", &UserSettings::Alterno, nullptr},
    {"Password=", &UserSettings::Password, nullptr},
    {"Adorno Izquierdo=", &UserSettings::AdornoIzquierdo, nullptr},
    {"Adorno Derecho=", &UserSettings::AdornoDerecho, nullptr},
    {"Color Izquierdo=", &UserSettings::ColorIzquierdo, nullptr},
    {"Color Central=", nullptr, &UserSettings::ColorCentral},
    {"Color Fondo=", nullptr, &UserSettings::ColorFondo},
    {"Color Derecho=", &UserSettings::ColorDerecho, nullptr},
    {"Bold=", &UserSettings::Bold, nullptr},
    {"Under=", &UserSettings::Under, nullptr},
    {"Ital=", &UserSettings::Ital, nullptr},
    {"Contestadora=", &UserSettings::Contestadora, nullptr},
    {"Location=", &UserSettings::Location, nullptr},
    {"Flash=", &UserSettings::Flash, nullptr},
    {"Canal=", &UserSettings::Canal, nullptr},
    {"CanalPass=", &UserSettings::CanalPass, nullptr},
    {"Publicidad=", &UserSettings::Publicidad, nullptr},
    {"Mostrar Hora=", &UserSettings::MostrarHora, nullptr},
    {"Guardar Registros=", &UserSettings::GuardarRegistros, nullptr},
    {"Notificaciones=", &UserSettings::Notificaciones, nullptr},
};

// The order in which the lines are written.
const char* const kWriteOrder[] = {
    "Nick=", "Password=", "Adorno Izquierdo=", "Adorno Derecho=", "Alterno=", "Color Izquierdo=",
    "Color Derecho=", "Color Central=", "Color Fondo=", "Bold=", "Under=", "Ital=", "Contestadora=",
    "Location=", "Flash=", "Canal=", "CanalPass=",
};

// Written after those, and only when they have a value.
const char* const kOptionalKeys[] = {"Publicidad=", "Mostrar Hora=", "Guardar Registros=", "Notificaciones="};

// Every text in kWriteOrder and kOptionalKeys must appear in kReadOrder; the loop has no other way
// out.
const Key& keyByText(const char* text)
{
    for (const Key& k : kReadOrder) {
        if (qstrcmp(k.text, text) == 0)
            return k;
    }
    Q_UNREACHABLE();
}

// Only spaces are removed, not tabs or other blanks, and the start of the value is left alone.
QString trimTrailingSpaces(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == u' ')
        --e;
    return s.left(e);
}

}  // namespace

void parseSettings(const QByteArray& bytes, UserSettings& settings)
{
    const QString text = text::fromCp1252(bytes);
    const QStringList lines = text.split(u'\n');
    const Key* lastText = nullptr;  // the text key the previous line set, for continuations
    QString lastRaw;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a line right after a text key's line, or after another continuation, continues a
        // value; after a number key or an unknown line, a line starting with "=" matches no key
        // and is ignored.
        if (line.startsWith(u'=') && lastText) {
            // A continued value: the line break it stood for comes back.
            lastRaw += QStringLiteral("\r\n") + line.mid(1);
            // lastRaw keeps the untrimmed text, so only the end of the joined value loses spaces:
            // "Contestadora=hola " followed by "=adios" gives "hola \r\nadios".
            settings.*(lastText->field) = trimTrailingSpaces(lastRaw);
            continue;
        }
        lastText = nullptr;
        for (const Key& key : kReadOrder) {
            const QString k = QString::fromLatin1(key.text);
            // Only at the start of the line: a value holding another key's
            // text must not set that key.
            if (!line.startsWith(k, Qt::CaseInsensitive))
                continue;
            // Keys match without regard to letter case ("nick=Ana" sets Nick). Every key ends in
            // "=", so no key is the start of another and at most one matches a line.
            const QString raw = line.mid(k.size());
            const QString value = trimTrailingSpaces(raw);
            if (key.field) {
                settings.*(key.field) = value;
                lastText = &key;
                lastRaw = raw;
            } else {
                bool ok = false;
                // "40000" parses but is outside qint16's range, so the field keeps its previous
                // value.
                const int n = value.toInt(&ok);
                // A bad number skips this value only.
                if (ok && n >= -32768 && n <= 32767)
                    settings.*(key.number) = qint16(n);
            }
        }
    }
}

bool LoadSettings(const QString& path, UserSettings& settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parseSettings(file.readAll(), settings);
    return true;
}

QByteArray formatSettings(const UserSettings& settings)
{
    QString out;
    auto write = [&](const char* k, bool optional) {
        const Key& key = keyByText(k);
        QString value;
        if (key.field) {
            value = settings.*(key.field);
            // Only optional keys are left out when empty; a required key is written as a bare
            // "Key=" line.
            if (optional && value.isEmpty())
                return;
            // Line breaks of a value become continuation lines.
            value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            value.replace(u'\r', u'\n');
            // "a\rb" and "a\r\nb" both become "a\r\n=b", which reads back as "a\r\nb", so a lone
            // CR comes back as CR LF.
            value.replace(QStringLiteral("\n"), QStringLiteral("\r\n="));
        } else {
            value = QString::number(settings.*(key.number));
        }
        out += QString::fromLatin1(k) + value + QStringLiteral("\r\n");
    };
    for (const char* k : kWriteOrder)
        write(k, false);
    for (const char* k : kOptionalKeys)
        write(k, true);
    return text::toCp1252(out);
}

bool SaveSettings(const QString& path, const UserSettings& settings, QString* error)
{
    const QFileInfo info(path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("no se pudo crear la carpeta ") + info.absolutePath();
        return false;
    }
    QSaveFile file(path);
    // The old file is replaced only when commit succeeds; otherwise it keeps its content and error
    // gets QSaveFile's reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(formatSettings(settings)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace quibra::config
