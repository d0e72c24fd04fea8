/*
 * Builds the server table from the INI-formatted server list. readServerList walks the section
 * names in file order, appends a name and an empty entry for each, and lets readServerSection fill
 * that entry. A missing key, thrown as MissingKey, ends the whole load, while BadPort is caught
 * inside the section. reportServerListProblems then turns the result either into the two fatal
 * boxes followed by quit, or into a notice about skipped sections.
 */
#include "config/ServerList.h"

#include "common/Text.h"
#include "config/IniFile.h"

#include <QFile>

namespace quibra::config {

namespace {

// Thrown out of one section's reading: a missing key ends the whole list, a bad port only that section.
struct MissingKey {};
struct BadPort {};

QString readIniKey(const IniFile& ini, const QString& section, const char* key)
{
    // A value of blanks only counts as empty, as with the platform's reader.
    const QString value = text::trimSpaces(ini.value(section, QLatin1String(key)));
    if (value.isEmpty())
        throw MissingKey{};
    return value;
}

qint16 toPort(const QString& value)
{
    bool ok = false;
    // toShort accepts only -32768 to 32767, so "8080" passes but "70000" or "abc" throws BadPort.
    const short port = value.toShort(&ok);
    if (!ok)
        throw BadPort{};
    return port;
}

// Fills `entry`; a bad port stops the section quietly with what was filled.
void readServerSection(const IniFile& ini, const QString& section, ServerEntry& entry)
{
    // Keys are read in this order, and a bad port skips the rest: ProfileUrl, Rooms and UseTls
    // keep their defaults, and PERFILURL and ROOMS are then never checked for being missing.
    try {
        entry.Host = readIniKey(ini, section, "LOGINSERVER");
        entry.Port = toPort(readIniKey(ini, section, "LOGINPORT"));
        entry.ProfileUrl = readIniKey(ini, section, "PERFILURL");
        entry.Rooms = parseRooms(readIniKey(ini, section, "ROOMS"));
        // LOGINSSL is read without readIniKey, so its absence is not fatal; only the exact text
        // "1" after trimming turns TLS on.
        entry.UseTls = text::trimSpaces(ini.value(section, QStringLiteral("LOGINSSL"))) == QLatin1String("1");
    } catch (const BadPort&) {
    }
}

}  // namespace

QList<RoomEntry> parseRooms(const QString& rooms)
{
    QList<RoomEntry> out;
    for (const QString& item : rooms.split(u';')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0)
            continue;
        // "Lobby:Charla general" gives name "Lobby" and description "Charla general"; "a:b:c"
        // keeps "b:c" as the description. The empty item after a trailing ";" has no ":" and is
        // dropped.
        out.append(RoomEntry{item.left(colon), item.mid(colon + 1)});
    }
    return out;
}

ServerListLoad readServerList(const QByteArray& bytes)
{
    ServerListLoad load;
    const IniFile ini = IniFile::fromBytes(bytes);
    for (const QString& name : ini.sectionNames()) {
        // Sections past the first kServerSlots are only counted: with 33 sections, 3 are skipped.
        if (load.ServerNames.size() >= kServerSlots) {
            ++load.skippedSections;
            continue;
        }
        load.ServerNames.append(name);
        load.ServerList.append(ServerEntry{});
        try {
            // A repeated section name is looked up through IniFile, which takes the first section
            // of that name, so the repeat gets the first one's values.
            readServerSection(ini, name, load.ServerList.last());
        } catch (const MissingKey&) {
            // The failing section's entry stays in ServerList, filled up to the key that was
            // missing.
            load.fatalSection = name;
            return load;
        }
    }
    return load;
}

ServerListLoad readServerListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ServerListLoad load;
        load.fileMissing = true;
        return load;
    }
    return readServerList(file.readAll());
}

bool reportServerListProblems(const ServerListLoad& load, const QString& path, platform::Dialogs& dialogs,
                              std::function<void()> quit)
{
    using platform::BoxIcon;
    using platform::MessageBoxRequest;
    if (load.fatal()) {
        const QString where = load.fileMissing
                                  ? QStringLiteral("al intentar abrir el archivo ") + path
                                  : QStringLiteral("al intentar acceder a la secci\u00f3n ") + load.fatalSection;
        MessageBoxRequest first{QStringLiteral("Platicon a detectado un error en el archivo Platicon.INI\n") + where +
                                    QStringLiteral(".\n\nCompruebe el error y vuelva a iniciar el programa."),
                                QStringLiteral("Error en archivo!"), BoxIcon::Critical};
        MessageBoxRequest second{QStringLiteral("Esta aplicaci\u00f3n no puede continuar y se cerrar\u00e1."),
                                 QStringLiteral("Finalizando..."), BoxIcon::Critical};
        // dialogs is captured by reference, so it must outlive both boxes; quit runs only from the
        // second box's answer callback.
        dialogs.messageBox(first, [&dialogs, second, quit = std::move(quit)](platform::BoxAnswer) {
            dialogs.messageBox(second, [quit](platform::BoxAnswer) {
                if (quit)
                    quit();
            });
        });
        return true;
    }
    if (load.skippedSections > 0) {
        // arg fills every "%1" with kServerSlots and "%2" with the skipped count, e.g. "más de 30
        // … primeras 30 … otras 3".
        dialogs.messageBox({QStringLiteral("El archivo de servidores tiene m\u00e1s de %1 areas; "
                                           "se cargan las primeras %1 y se omiten las otras %2.")
                                .arg(kServerSlots)
                                .arg(load.skippedSections),
                            QStringLiteral("Lista de servidores"), BoxIcon::Information});
    }
    return false;
}

}  // namespace quibra::config
