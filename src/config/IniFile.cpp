/*
 * Parses INI text into an ordered list of sections, each holding its key and value pairs in file
 * order, and answers lookups by section and key without regard to letter case. fromBytes does the
 * decoding and splitting, and load only wraps it around a file read. value and hasKey both go
 * through find, so every lookup agrees on which entry wins.
 */
#include "config/IniFile.h"

#include "common/Cp1252.h"
#include "common/Text.h"

#include <QFile>

namespace quibra::config {

QString iniSectionName(const QString& line)
{
    const QString t = text::trimSpaces(line);
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return QString();
    const QString name = t.mid(1, t.size() - 2);
    // A "[]" line still counts as a header, with an empty name: the empty result is made non-null
    // so the caller's isNull test does not take it for an ordinary line.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    Section* current = nullptr;
    // A file saved as UTF-8 by a modern editor starts with a byte-order mark.
    const QByteArray bom("\xEF\xBB\xBF");
    const QString all = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(bom.size())) : text::fromCp1252(bytes);
    for (QString line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString header = iniSectionName(line);
        if (!header.isNull()) {
            ini.sections_.append(Section{header, {}});
            // Points into sections_ and is reset after every section append; only entries are
            // added through it.
            current = &ini.sections_.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before the first header and lines without "=" are dropped; "a=b=c" gives key "a"
        // and value "b=c".
        if (current == nullptr || eq < 0)
            continue;
        // Names around the "=" are compared without their surrounding blanks.
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // The value keeps its blanks and any later "=", and is cut to kMaxValueLength characters.
        current->entries.append(Entry{key, line.mid(eq + 1).left(kMaxValueLength)});
    }
    return ini;
}

bool IniFile::load(const QString& path, IniFile& out)
{
    out = IniFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = fromBytes(file.readAll());
    return true;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    for (const Section& s : sections_) {
        // Both sides are trimmed, so a "[ Main ]" header matches a request for "main".
        if (s.name.trimmed().compare(wantedSection, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first section of that name counts.
        for (const Entry& e : s.entries) {
            if (e.key.compare(wantedKey, Qt::CaseInsensitive) == 0)
                return &e;
        }
        // A matching section without the key ends the search; a later section of the same name is
        // not consulted.
        return nullptr;
    }
    return nullptr;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const Entry* e = find(section, key);
    return e ? e->value : QString();
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return find(section, key) != nullptr;
}

}  // namespace quibra::config
