/*
 * Finds web addresses in chat text with hand-written character scans. mayHoldLink is a single-pass
 * prefilter. findLinks walks the text and stops only at an h or w. It asks prefixAt for a known
 * prefix and startsWord whether the prefix begins a word. It then grows the address over link
 * characters and trims trailing punctuation and unmatched closers. It keeps the address only if
 * QUrl parses it with a host. No state is kept between calls.
 */
#include "display/LinkFinder.h"

#include "common/OneLine.h"

#include <QUrl>

namespace quibra::display {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the digits ending just before `at` are the colour of a formatting
// code (3 with "f[,b]", or 4 with "RRGGBB[,RRGGBB]") rather than a word.
bool colourDigitsBefore(QStringView text, qsizetype at)
{
    // Walks left from j over at most `most` characters accepted by `is`, and returns where it
    // stopped and how many it took.
    auto digitsBack = [&](qsizetype j, int most, bool (*is)(QChar)) {
        int n = 0;
        while (j > 0 && n < most && is(text[j - 1]))
            --j, ++n;
        return std::pair<qsizetype, int>{j, n};
    };
    for (const bool hex : {false, true}) {
        auto [j, n] = digitsBack(at, hex ? 6 : 2, hex ? isHex : isDigit);
        if (n == 0 || (hex && n != 6))
            continue;
        if (j > 0 && text[j - 1] == u',') {
            const auto [k, m] = digitsBack(j - 1, hex ? 6 : 2, hex ? isHex : isDigit);
            if (m > 0 && (!hex || m == 6))
                j = k;
        }
        if (j > 0 && text[j - 1] == QChar(hex ? 4 : 3))
            return true;
    }
    return false;
}

bool startsWord(QStringView text, qsizetype at, bool www)
{
    if (at == 0)
        return true;
    const QChar before = text[at - 1];
    if (isDigit(before) || isHex(before))
        return colourDigitsBefore(text, at);
    if (isWordChar(before))
        return false;
    // "a.www.b.org" or "ana@www.b.org" are not addresses of their own.
    return !(www && (before == u'.' || before == u'@' || before == u'/' || before == u'-' || before == u':'));
}

bool isLinkChar(QChar c)
{
    const char16_t u = c.unicode();
    // Blanks, C0 and C1 controls (which covers every formatting code) and characters that break or
    // reorder a line all end an address.
    if (u <= 0x20 || (u >= 0x7F && u <= 0x9F) || c.isSpace() || text::breaksOrReorders(u))
        return false;
    switch (u) {
    case u'<':
    case u'>':
    case u'"':
    case u'`':
    case u'\u00AB':  // « »
    case u'\u00BB':
    case u'\u00A1':  // ¡ ¿
    case u'\u00BF':
    case u'\u2018':  // ‘ ’ “ ” „ ‹ ›
    case u'\u2019':
    case u'\u201C':
    case u'\u201D':
    case u'\u201E':
    case u'\u2039':
    case u'\u203A':
    case u'\uFFFC':  // an image's place in a view
        return false;
    default:
        return true;
    }
}

// Sentence punctuation that ends a line rather than an address.
bool isTrailingPunctuation(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'!':
    case u'?':
    case u'\'':
    case u'*':
    case u'\u2026':  // …
        return true;
    default:
        return false;
    }
}

QChar openerOf(QChar closer)
{
    switch (closer.unicode()) {
    case u')': return u'(';
    case u']': return u'[';
    case u'}': return u'{';
    default: return QChar();
    }
}

qsizetype prefixAt(QStringView text, qsizetype at, bool& www)
{
    const QStringView rest = text.sliced(at);
    www = false;
    if (rest.startsWith(u"https://", Qt::CaseInsensitive))
        return 8;
    if (rest.startsWith(u"http://", Qt::CaseInsensitive))
        return 7;
    if (rest.startsWith(u"www.", Qt::CaseInsensitive)) {
        www = true;
        return 4;
    }
    return 0;
}

}  // namespace

bool mayHoldLink(QStringView text)
{
    // One pass: every message of a flood goes through here.
    for (qsizetype i = 3; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'/' && text[i - 1] == u'/' && text[i - 2] == u':')
            return true;
        if (u == u'.' && (text[i - 1].unicode() | 0x20) == u'w' && (text[i - 2].unicode() | 0x20) == u'w' &&
            (text[i - 3].unicode() | 0x20) == u'w')
            return true;
    }
    return false;
}

std::vector<FoundLink> findLinks(QStringView text)
{
    std::vector<FoundLink> links;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t u = text[i].unicode();
        // Only h or w can begin a prefix, so every other character is skipped without calling
        // prefixAt.
        if (u != u'h' && u != u'H' && u != u'w' && u != u'W') {
            ++i;
            continue;
        }
        bool www = false;
        const qsizetype prefix = prefixAt(text, i, www);
        if (prefix == 0 || !startsWord(text, i, www)) {
            ++i;
            continue;
        }
        qsizetype end = i + prefix;
        while (end < n && isLinkChar(text[end]))
            ++end;
        while (end > i + prefix) {
            const QChar last = text[end - 1];
            if (isTrailingPunctuation(last)) {
                --end;
                continue;
            }
            const QChar opener = openerOf(last);
            if (!opener.isNull()) {
                const QStringView inside = text.sliced(i, end - i);
                if (inside.count(last) > inside.count(opener)) {
                    --end;
                    continue;
                }
            }
            break;
        }
        // A host must follow: a letter, a digit or an IPv6 bracket.
        const bool hostFollows =
            end > i + prefix && (text[i + prefix].isLetterOrNumber() || (!www && text[i + prefix] == u'['));
        if (hostFollows) {
            const QString typed = text.sliced(i, end - i).toString();
            const QString address = www ? QStringLiteral("http://") + typed : typed;
            const QUrl url(address, QUrl::TolerantMode);
            if (url.isValid() && !url.host().isEmpty()) {
                links.push_back({i, end - i, address});
                // Scanning resumes after the address, so found links never overlap.
                i = end;
                continue;
            }
        }
        i += prefix;
    }
    return links;
}

}  // namespace quibra::display
