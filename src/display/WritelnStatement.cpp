#include "display/WritelnStatement.h"

namespace quibra::display {

namespace {

const QString kOpening = QStringLiteral("document.writeln('");
const QString kClosing = QStringLiteral(");");

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads exactly `count` hex digits at `at`; -1 when they are not all there.
int readHex(QStringView s, qsizetype at, int count)
{
    if (at + count > s.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(s[at + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// One escape after a backslash at s[at - 1]. Appends what it stands for to
// `out` and returns the position after it, or -1 when the escape is malformed.
qsizetype readEscape(QStringView s, qsizetype at, QString& out)
{
    if (at >= s.size())
        return -1;
    const QChar c = s[at];
    switch (c.unicode()) {
    case u'n': out += u'\n'; return at + 1;
    case u'r': out += u'\r'; return at + 1;
    case u't': out += u'\t'; return at + 1;
    case u'b': out += u'\b'; return at + 1;
    case u'f': out += u'\f'; return at + 1;
    case u'v': out += u'\v'; return at + 1;
    case u'0': out += QChar(0); return at + 1;
    case u'x': {
        const int v = readHex(s, at + 1, 2);
        if (v < 0)
            return -1;
        out += QChar(v);
        return at + 3;
    }
    case u'u': {
        if (at + 1 < s.size() && s[at + 1] == u'{') {
            // \u{...}: one code point, any number of digits.
            qsizetype i = at + 2;
            char32_t v = 0;
            bool any = false;
            while (i < s.size() && hexValue(s[i]) >= 0) {
                v = v * 16 + char32_t(hexValue(s[i]));
                if (v > 0x10FFFF)
                    return -1;
                any = true;
                ++i;
            }
            if (!any || i >= s.size() || s[i] != u'}')
                return -1;
            out += QString::fromUcs4(&v, 1);
            return i + 1;
        }
        const int v = readHex(s, at + 1, 4);
        if (v < 0)
            return -1;
        out += QChar(char16_t(v));
        return at + 5;
    }
    case u'\r':
        // A line continuation stands for nothing; CR LF counts as one break.
        return (at + 1 < s.size() && s[at + 1] == u'\n') ? at + 2 : at + 1;
    case u'\n':
    case 0x2028:
    case 0x2029:
        return at + 1;
    default:
        // Every character the escaper protects, and any other, stands for itself.
        out += c;
        return at + 1;
    }
}

}  // namespace

std::optional<QString> decodeWritelnStatement(const QString& statement)
{
    const QStringView s(statement);
    if (!s.startsWith(kOpening))
        return std::nullopt;
    QString fragment;
    fragment.reserve(s.size() - kOpening.size());
    qsizetype at = kOpening.size();
    for (;;) {
        if (at >= s.size())
            return std::nullopt;  // the literal never ends
        const QChar c = s[at];
        if (c == u'\'')
            break;
        if (c == u'\\') {
            at = readEscape(s, at + 1, fragment);
            if (at < 0)
                return std::nullopt;
            continue;
        }
        if (c == u'\n' || c == u'\r')
            return std::nullopt;  // a raw line break cannot sit inside a literal
        // The plain run up to the next character that needs a look, at once.
        qsizetype end = at + 1;
        while (end < s.size()) {
            const char16_t u = s[end].unicode();
            if (u == u'\'' || u == u'\\' || u == u'\n' || u == u'\r')
                break;
            ++end;
        }
        fragment += s.sliced(at, end - at);
        at = end;
    }
    ++at;  // the closing apostrophe
    if (!s.sliced(at).startsWith(kClosing))
        return std::nullopt;
    at += kClosing.size();
    for (; at < s.size(); ++at) {
        if (!isBlank(s[at]))
            return std::nullopt;
    }
    return fragment;
}

}  // namespace quibra::display
