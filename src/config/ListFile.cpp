/*
 * Reads and writes list files whose lines are each scrambled with kListLineKey. readListFile and
 * formatListFile are the unscrambling and scrambling sides of the same line format. LoadList and
 * SaveList wrap them with message boxes, and SaveList checks every entry with listEntryProblem
 * before anything is written.
 */
#include "config/ListFile.h"

#include "common/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quibra::config {

QString XorScramble(const QString& text, quint8 key)
{
    // Characters the code page lacks are changed here, before the XOR, so such entries do not come
    // back as written.
    QByteArray bytes = text::toCp1252(text);
    for (char& b : bytes)
        b = char(quint8(b) ^ key);
    return text::fromCp1252(bytes);
}

ListRead readListFile(const QString& path, QStringList& lst)
{
    QFile file(path);
    // Checking existence first is what separates Missing from Unreadable; a file that exists but
    // cannot be opened or read is Unreadable.
    if (!file.exists())
        return ListRead::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ListRead::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ListRead::Unreadable;
    // split always returns at least one part, so last() below is safe, and an empty file ends with
    // no entries.
    QList<QByteArray> lines = bytes.split('\n');
    // The line end of the last line leaves an empty rest, which is no entry.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The CR is removed before unscrambling because the line end itself is written
        // unscrambled; decoding and XorScramble's re-encoding give back the file's bytes, which
        // the XOR then restores.
        lst.append(XorScramble(text::fromCp1252(line), kListLineKey));
    }
    return ListRead::Ok;
}

QByteArray formatListFile(const QStringList& lst)
{
    QByteArray out;
    for (const QString& entry : lst) {
        out += text::toCp1252(XorScramble(entry, kListLineKey));
        out += "\r\n";
    }
    return out;
}

QString listEntryProblem(const QString& entry)
{
    const QString scrambled = XorScramble(entry, kListLineKey);
    // An entry character whose byte, combined with the key, gives CR or LF would split the line on
    // reading, so the entry is refused.
    if (scrambled.contains(u'\r') || scrambled.contains(u'\n'))
        return QStringLiteral("\"") + entry +
               QStringLiteral("\" contiene un caracter que no se puede guardar en una lista (cortaria la linea).");
    return QString();
}

bool LoadList(QStringList& lst, const QString& path, platform::Dialogs& dialogs)
{
    switch (readListFile(path, lst)) {
    case ListRead::Ok:
    // A missing file leaves lst as it was and counts as success.
    case ListRead::Missing:
        return true;
    case ListRead::Unreadable:
        break;
    }
    dialogs.messageBox({QStringLiteral("File Not Found"), QStringLiteral("Error"), platform::BoxIcon::Critical});
    return false;
}

bool SaveList(const QStringList& lst, const QString& path, platform::Dialogs& dialogs)
{
    for (const QString& entry : lst) {
        const QString problem = listEntryProblem(entry);
        if (!problem.isEmpty()) {
            dialogs.messageBox({problem, QStringLiteral("Error"), platform::BoxIcon::Critical});
            return false;
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(formatListFile(lst)) < 0 || !file.commit()) {
        dialogs.messageBox(
            {QStringLiteral("There has been a error!"), QStringLiteral("Error"), platform::BoxIcon::Critical});
        return false;
    }
    return true;
}

}  // namespace quibra::config
