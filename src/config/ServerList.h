#pragma once
// The server list "Quibra Irc.ini": one section per server ("area") with its
// host, port, profile address and rooms. A missing or empty key is a fatal
// configuration error: the user is told and the program ends.
// "LOGINSSL=1" (optional) asks for TLS on LOGINPORT; readers that do not
// know the key ignore it.

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quibra::config {

inline constexpr const char* kServerListFileName = "Quibra Irc.ini";
// The table of section names has 30 slots; later sections are skipped.
inline constexpr int kServerSlots = 30;

struct RoomEntry {
    QString Name;  // without "#", as written
    QString Description;
    bool operator==(const RoomEntry&) const = default;
};

struct ServerEntry {
    QList<RoomEntry> Rooms;
    QString Host;
    QString ProfileUrl;
    qint16 Port = 0;
    bool UseTls = false;
    bool operator==(const ServerEntry&) const = default;
};

struct ServerListLoad {
    QStringList ServerNames;  // at most kServerSlots, file order
    QList<ServerEntry> ServerList;
    bool fileMissing = false;
    // The section whose key was missing or empty; loading stopped there.
    QString fatalSection;
    int skippedSections = 0;

    bool fatal() const { return fileMissing || !fatalSection.isNull(); }
};

// Rooms of a ROOMS value: items split at ";", name before the first ":",
// description after it, both as they stand; items without ":" add nothing.
QList<RoomEntry> parseRooms(const QString& rooms);

// Reads the server list's bytes / file as the connection dialog's load does.
ServerListLoad readServerList(const QByteArray& bytes);
ServerListLoad readServerListFile(const QString& path);

// Tells the user what went wrong: the two fatal boxes (then `quit` runs once
// the second is closed) or the notice about skipped sections.
// True when the program must end (the caller stops its work at once).
bool reportServerListProblems(const ServerListLoad& load, const QString& path, platform::Dialogs& dialogs,
                              std::function<void()> quit);

}  // namespace quibra::config
