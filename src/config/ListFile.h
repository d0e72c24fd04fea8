#pragma once
// List files ("Nicks.txt", "Channels.ini", "Play List.ini", "Adornos.ini"):
// one entry per line, CR LF line ends, Windows-1252, every line scrambled
// with one XOR key. There is no escaping, so an entry whose scrambled form
// would hold a line break cannot be stored and is refused.

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

namespace quibra::config {

// The one key of every list file's lines.
inline constexpr quint8 kListLineKey = 0x1A;

// Each character's Windows-1252 byte combined with `key` by exclusive or.
// Scrambling twice with the same key restores the text (for characters the
// code page has; others become "?").
QString XorScramble(const QString& text, quint8 key);

enum class ListRead { Ok, Missing, Unreadable };

// Appends the file's entries to `lst`, unscrambled; the list is not cleared.
ListRead readListFile(const QString& path, QStringList& lst);
// The file's bytes for `lst`.
QByteArray formatListFile(const QStringList& lst);
// Empty when the entry can be stored, else why not (for the user).
QString listEntryProblem(const QString& entry);

// As readListFile; an unreadable file says so in a box. A missing file is
// an empty list (nothing has been saved yet).
bool LoadList(QStringList& lst, const QString& path, platform::Dialogs& dialogs);
// Replaces the whole file. An entry that cannot be stored refuses the whole
// write (the file keeps its old content) with a box naming it; a write that
// fails shows the error box. False in both cases.
bool SaveList(const QStringList& lst, const QString& path, platform::Dialogs& dialogs);

}  // namespace quibra::config
