/*
 * Decides whether a received line names a nick, and turns a received line into short plain text
 * for a notification. mentionsNick compares letters with IRC case folding. When the line has
 * control characters, it first rewrites it with codesAsBlanks, so a code and its colour digits
 * become one blank that separates words. plainMessage drops codes, their colours and other
 * controls in one pass, and caps the length without splitting a surrogate pair.
 */
#include "display/Mentions.h"

#include "common/OneLine.h"

namespace quibra::display {

namespace {

// IRC's letter case (RFC 1459): ASCII letters, and []\~ as the capitals of {}|^.
char16_t foldNick(char16_t u)
{
    if (u >= u'A' && u <= u'Z')
        return char16_t(u + 32);
    switch (u) {
    case u'[': return u'{';
    case u']': return u'}';
    case u'\\': return u'|';
    case u'~': return u'^';
    default: return u;
    }
}

bool isNickChar(QChar c)
{
    if (c.isLetterOrNumber())
        return true;
    switch (c.unicode()) {
    case u'[':
    case u']':
    case u'\\':
    case u'`':
    case u'^':
    case u'{':
    case u'}':
    case u'|':
    case u'-':
    case u'_':
        return true;
    default:
        return false;
    }
}

bool isDigit(const QStringView s, qsizetype i)
{
    return i < s.size() && s[i] >= u'0' && s[i] <= u'9';
}

bool isHex(const QStringView s, qsizetype i)
{
    if (i >= s.size())
        return false;
    const char16_t u = s[i].unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isHexColour(const QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < from + 6; ++i) {
        if (!isHex(s, i))
            return false;
    }
    return true;
}

// How many characters after the code at s[at] are its colour numbers.
qsizetype colourLength(const QStringView s, qsizetype at)
{
    // Code 3 takes one or two digits. A comma and one or two more digits are taken only if a digit
    // follows the comma. So code 3 with "4,12" gives 5, while "4," gives 1 and the comma stays as
    // text. Code 4 needs exactly six hex digits, and ",RRGGBB" after them makes 13.
    if (s[at] == QChar(3)) {
        qsizetype n = 0;
        while (n < 2 && isDigit(s, at + 1 + n))
            ++n;
        if (n > 0 && at + 1 + n < s.size() && s[at + 1 + n] == u',' && isDigit(s, at + 2 + n)) {
            n += 2;
            if (isDigit(s, at + 1 + n))
                ++n;
        }
        return n;
    }
    if (s[at] == QChar(4) && isHexColour(s, at + 1)) {
        if (at + 7 < s.size() && s[at + 7] == u',' && isHexColour(s, at + 8))
            return 13;
        return 6;
    }
    return 0;
}

bool hasControl(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20)
            return true;
    }
    return false;
}

// The text with every formatting code (and its colour) as one blank.
QString codesAsBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x20) {
            // The loop's ++i then steps past the last colour digit, so code 3, "04" and "nick"
            // become " nick".
            i += colourLength(text, i);
            out += u' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

bool matchesAt(QStringView text, qsizetype at, QStringView nick)
{
    for (qsizetype k = 0; k < nick.size(); ++k) {
        if (foldNick(text[at + k].unicode()) != foldNick(nick[k].unicode()))
            return false;
    }
    return true;
}

bool findNick(QStringView text, QStringView nick)
{
    // This needs a nonempty nick no longer than the text, which mentionsNick checks first: nick[0]
    // and last depend on it.
    const char16_t first = foldNick(nick[0].unicode());
    const qsizetype last = text.size() - nick.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (foldNick(text[at].unicode()) != first || !matchesAt(text, at, nick))
            continue;
        const bool before = at > 0 && isNickChar(text[at - 1]);
        const bool after = at + nick.size() < text.size() && isNickChar(text[at + nick.size()]);
        // A match counts only with no nick character on either side. So "bob" is found in "bob,"
        // but not in "bobby" or "[bob]".
        if (!before && !after)
            return true;
    }
    return false;
}

}  // namespace

bool mentionsNick(QStringView text, QStringView nick)
{
    // An empty nick never matches. The length check keeps findNick's last start position
    // nonnegative.
    if (nick.isEmpty() || text.size() < nick.size())
        return false;
    // Text with no control character is searched in place, so no copy is made.
    if (!hasControl(text))
        return findNick(text, nick);
    const QString plain = codesAsBlanks(text);
    return findNick(plain, nick);
}

QString plainMessage(QStringView text, qsizetype maxChars)
{
    QString out;
    out.reserve(std::min(text.size(), maxChars));
    // The cap is tested on the output, so skipped codes do not use it up.
    for (qsizetype i = 0; i < text.size() && out.size() < maxChars; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            // Only C0 codes can carry colour digits. C1 characters from 0x7F to 0x9F are dropped
            // alone. A tab becomes a blank, and every other control vanishes.
            if (u < 0x20)
                i += colourLength(text, i);
            if (u == u'\t')
                out += u' ';
            continue;
        }
        if (text::breaksOrReorders(u)) {
            out += u' ';
            continue;
        }
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                continue;  // half a character
            // A pair needs two places. With maxChars 10 and 9 already written, output stops at 9
            // rather than keeping half a character.
            if (out.size() + 2 > maxChars)
                break;
            out += c;
            out += text[++i];
            continue;
        }
        // A low surrogate reached here has no high half before it, so it is dropped.
        if (c.isLowSurrogate())
            continue;
        out += c;
    }
    return out;
}

}  // namespace quibra::display
