/*
 * Gives the classic 1-based string functions over QString. Each converts its position to Qt's
 * 0-based index, and an out-of-range start or count yields 0 or an empty text before Qt is
 * reached.
 */
#include "common/Text.h"

namespace quibra::text {

int instr1(const QString& haystack, const QString& needle, int start)
{
    // start may be one past the end so that a search can begin after the last character; e.g.
    // instr1("abcabc", "c", 4) searches from index 3, finds 5 and returns 6.
    if (start < 1 || start > haystack.size() + 1)
        return 0;
    if (needle.isEmpty())
        return start <= haystack.size() ? start : 0;
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int instr1(const QString& haystack, QChar needle, int start)
{
    // Unlike the text overload, a single character cannot match one past the end, so size + 1 is
    // rejected here.
    if (start < 1 || start > haystack.size())
        return 0;
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int instr1Ci(const QString& haystack, const QString& needle, int start)
{
    if (start < 1 || start > haystack.size() + 1)
        return 0;
    if (needle.isEmpty())
        return start <= haystack.size() ? start : 0;
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

QString mid1(const QString& s, int start, int length)
{
    if (start < 1 || start > s.size() || length == 0)
        return {};
    if (length < 0)
        return s.mid(start - 1);
    return s.mid(start - 1, length);
}

QString left(const QString& s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString right(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

QString trimSpaces(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Only U+0020 is removed, unlike QString::trimmed, which also drops tabs and line breaks.
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

QString replaceCi(const QString& s, const QString& what, const QString& with)
{
    if (what.isEmpty())
        return s;
    QString out = s;
    return out.replace(what, with, Qt::CaseInsensitive);
}

bool startsWith(const QString& s, const QString& prefix)
{
    return s.startsWith(prefix, Qt::CaseSensitive);
}

bool contains(const QString& s, const QString& needle)
{
    return s.contains(needle, Qt::CaseSensitive);
}

}  // namespace quibra::text
