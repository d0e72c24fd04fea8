#pragma once
// A small INI reader with the conventions the server list was written for:
// section and key names compared without regard to letter case, the value is
// the text after the first "=", the first matching section and the first
// matching key in it win, and a value is cut to its first 349 characters.
// Files are Windows-1252 (UTF-8 when they start with a byte-order mark);
// CR LF or LF line ends.

#include <QList>
#include <QString>
#include <QStringList>

namespace quibra::config {

class IniFile {
public:
    // The longest value handed back (a 350-character buffer with its terminator).
    static constexpr int kMaxValueLength = 349;

    IniFile() = default;
    static IniFile fromBytes(const QByteArray& bytes);
    // False when the file cannot be opened; `out` is then empty.
    static bool load(const QString& path, IniFile& out);

    // Every section header in file order, duplicates included.
    QStringList sectionNames() const;
    // The raw value (not trimmed), or an empty text when the section or the
    // key is missing.
    QString value(const QString& section, const QString& key) const;
    bool hasKey(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    const Entry* find(const QString& section, const QString& key) const;

    QList<Section> sections_;
};

// A header is a line that, trimmed of spaces, begins with "[" and ends with "]".
// Gives the name between the brackets, or a null text for any other line.
QString iniSectionName(const QString& line);

}  // namespace quibra::config
