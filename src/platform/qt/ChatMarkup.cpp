/*
 * Rebuilds received chat HTML into markup for Qt's reader that holds only allow-listed tags with
 * checked attributes. Tokenizer::run scans for each '<'. readTag parses a candidate tag and
 * tagNamed keeps only the allowed names; any other '<' stays text. Text between tags goes through
 * appendText, or through appendTextWithLinks to turn addresses into links: references are decoded,
 * then escaped again, and separators and bidi controls become blanks. Every emitted piece is
 * recorded as a Token with its span in the output. messageMarkup uses those spans to strip a
 * cell-less wrapping table or a trailing line break, while documentMarkup returns the output
 * whole.
 */
#include "platform/qt/ChatMarkup.h"

#include "common/Cp1252.h"
#include "common/OneLine.h"
#include "display/LinkFinder.h"

#include <QColor>
#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace quibra::platform::qt {

namespace {

// ---------------------------------------------------------------------------
// Characters

bool isSpace(QChar c)
{
    // Only these five count as blanks, both between a tag's attributes and when deciding whether a
    // text run is blank; vertical tab and non-ASCII spaces are not among them.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Returns the digit's value or -1, so callers can test a character and read it in one step: 'c'
// gives 12, 'g' gives -1.
int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Qt's own markers of frames in a document's text: never take them from a message.
bool isFrameMarker(char32_t c)
{
    return c == 0xFDD0 || c == 0xFDD1;
}

bool isControl(char32_t c)
{
    // The C0 range plus DEL and the C1 range 0x80 to 0x9F.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Copied to the output as it is: the common case, checked a run at a time.
bool isPlain(QChar c)
{
    // Works on single UTF-16 units; any unit that fails is handed to appendTextCode one at a time.
    const char16_t u = c.unicode();
    return u >= 0x20 && u != u'<' && u != u'>' && u != u'&' && !(u >= 0x7F && u <= 0x9F) &&
           !text::breaksOrReorders(u) && !isFrameMarker(u);
}

void appendCode(QString& out, char32_t c)
{
    // Code points above the BMP are written as a surrogate pair, e.g. U+1F600 becomes D83D DE00.
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// One character of text: separators and bidi controls become a blank,
// other controls (drawn as boxes) are dropped, the rest is escaped.
void appendTextCode(QString& out, char32_t c)
{
    // Tested before the control check, so a character that matches both becomes a blank rather
    // than being dropped.
    if (text::breaksOrReorders(c) || isFrameMarker(c)) {
        out += u' ';
        return;
    }
    // Tab, newline and carriage return are controls too, and are kept only because this test comes
    // before isControl.
    if (c == u'\t' || c == u'\n' || c == u'\r') {
        out += QChar(char16_t(c));  // white space to Qt's reader
        return;
    }
    if (isControl(c))
        return;
    // Only these three need escaping in text content; quotes are escaped only inside attribute
    // values, by appendValue.
    switch (c) {
    case u'&': out += QLatin1StringView("&amp;"); return;
    case u'<': out += QLatin1StringView("&lt;"); return;
    case u'>': out += QLatin1StringView("&gt;"); return;
    default: appendCode(out, c);
    }
}

// ---------------------------------------------------------------------------
// Character references

struct Reference {
    qsizetype length = 0;  // 0: not a reference
    // The decoded code point when length > 0 and the reference is not named; 0 for named ones.
    char32_t code = 0;
    bool named = false;  // a name Qt's reader resolves itself, passed on whole
};

// The reference starting with the '&' at s[at], read the way Qt's reader
// reads it: it needs its ';'.
Reference referenceAt(QStringView s, qsizetype at)
{
    const qsizetype n = s.size();
    qsizetype i = at + 1;
    if (i < n && s[i] == u'#') {
        ++i;
        const bool hex = i < n && (s[i] == u'x' || s[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digitsFrom = i;
        char32_t value = 0;
        // At most 6 hex or 7 decimal digits are read, enough for 0x10FFFF or 1114111 and too few
        // to overflow char32_t. If more digits follow, the next character is not ';' and the whole
        // thing is not a reference.
        while (i < n && i - digitsFrom < (hex ? 6 : 7)) {
            const int d = hex ? hexValue(s[i]) : (isAsciiDigit(s[i]) ? s[i].unicode() - u'0' : -1);
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + char32_t(d);
            ++i;
        }
        // Needs at least one digit and a ';' straight after, so "&#65" or "&#;" is not a reference
        // and its '&' is later written as "&amp;".
        if (i == digitsFrom || i >= n || s[i] != u';')
            return {};
        // As Qt reads them: 128 to 159 name the Windows-1252 characters.
        if (value >= 0x80 && value <= 0x9F)
            value = text::fromCp1252(QByteArray(1, char(value))).at(0).unicode();
        // Zero, values past the Unicode range and lone surrogates all become U+FFFD, e.g.
        // "&#xD800;" yields the replacement character.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = QChar::ReplacementCharacter;
        // The length runs from the '&' through the ';': "&#65;" gives length 5, code 65.
        return {i + 1 - at, value, false};
    }
    const qsizetype nameFrom = i;
    // A name is up to 32 ASCII letters and digits and must start with a letter.
    while (i < n && i - nameFrom < 32 && isAsciiAlnum(s[i]))
        ++i;
    if (i == nameFrom || !isAsciiLetter(s[nameFrom]) || i >= n || s[i] != u';')
        return {};
    const QStringView name = s.sliced(nameFrom, i - nameFrom);
    static constexpr struct {
        QLatin1StringView name;
        char16_t code;
    } basic[] = {{QLatin1StringView("amp"), u'&'},
                 {QLatin1StringView("lt"), u'<'},
                 {QLatin1StringView("gt"), u'>'},
                 {QLatin1StringView("quot"), u'"'},
                 {QLatin1StringView("apos"), u'\''}};
    // These five are decoded here, so they are escaped again by appendTextCode. The comparison is
    // case-sensitive, so "&AMP;" falls through and is passed on as a named reference.
    for (const auto& b : basic) {
        if (name == b.name)
            return {i + 1 - at, b.code, false};
    }
    // Qt's named references are all ordinary characters (none separates or
    // reorders text); one it does not know is shown as typed.
    return {i + 1 - at, 0, true};
}

// Received text, with its references decoded and then escaped again.
void appendText(QString& out, QStringView s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype run = i;
        // Copies runs of plain units with a single append each time.
        while (i < s.size() && isPlain(s[i]))
            ++i;
        if (i > run)
            out += s.sliced(run, i - run);
        if (i >= s.size())
            break;
        // A named reference is copied as typed for Qt to resolve, a decoded one is re-escaped as a
        // character, and a '&' that starts no reference becomes "&amp;".
        if (s[i] == u'&') {
            const Reference r = referenceAt(s, i);
            if (r.named)
                out += s.sliced(i, r.length);
            else if (r.length > 0)
                appendTextCode(out, r.code);
            else
                out += QLatin1StringView("&amp;");
            // Steps past at least the '&', so the loop always makes progress even when no
            // reference was read.
            i += std::max<qsizetype>(1, r.length);
            continue;
        }
        // Any other unit is escaped, blanked or dropped, e.g. '<' becomes "&lt;" and a C1 control
        // is removed.
        appendTextCode(out, s[i].unicode());
        ++i;
    }
}

// An attribute's value with its references decoded (named ones stay as typed).
QString decodeValue(QStringView raw)
{
    // Fast path: without a '&' there is nothing to decode, only trimming.
    if (!raw.contains(u'&'))
        return raw.trimmed().toString();
    QString out;
    for (qsizetype i = 0; i < raw.size();) {
        const Reference r = raw[i] == u'&' ? referenceAt(raw, i) : Reference{};
        // Numeric references and the five basic names are decoded; unknown names stay as typed.
        // Trimming comes after decoding, so "&#32;red" becomes " red" and then "red".
        if (r.length > 0 && !r.named) {
            appendCode(out, r.code);
            i += r.length;
        } else {
            out += raw[i++];
        }
    }
    return out.trimmed();
}

// Writes ` name="value"` with &, ", < and > escaped; the apostrophe is left as it is because the
// value is always double-quoted.
void appendValue(QString& out, QLatin1StringView name, QStringView value)
{
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1StringView("&amp;"); break;
        case u'"': out += QLatin1StringView("&quot;"); break;
        case u'<': out += QLatin1StringView("&lt;"); break;
        case u'>': out += QLatin1StringView("&gt;"); break;
        default: out += c;
        }
    }
    out += u'"';
}

// Received text with its web addresses as links. The finder reads the text
// as shown (references decoded); each address is cut out of the raw text at
// the same places, so the text itself is written exactly as appendText would.
void appendTextWithLinks(QString& out, QStringView s)
{
    QString shown;
    std::vector<qsizetype> rawAt;  // where each shown character starts in `s`
    shown.reserve(s.size());
    rawAt.reserve(std::size_t(s.size()) + 1);
    for (qsizetype i = 0; i < s.size();) {
        const Reference r = s[i] == u'&' ? referenceAt(s, i) : Reference{};
        if (r.length > 0) {
            // A name Qt resolves itself ends an address: it is not a character of it.
            const char32_t code = r.named ? char32_t(u' ') : r.code;
            const qsizetype before = shown.size();
            appendCode(shown, code);
            // A reference that decodes to a surrogate pair maps both units to the same raw index,
            // e.g. "&#x1F600;" at raw 3 gives two shown units that both point to 3.
            for (qsizetype k = before; k < shown.size(); ++k)
                rawAt.push_back(i);
            i += r.length;
        } else {
            shown += s[i];
            rawAt.push_back(i++);
        }
    }
    // Sentinel, so a link that ends at the end of the shown text maps to s.size().
    rawAt.push_back(s.size());
    qsizetype written = 0;
    for (const display::FoundLink& link : display::findLinks(shown)) {
        const qsizetype from = rawAt[std::size_t(link.from)];
        const qsizetype to = rawAt[std::size_t(link.from + link.length)];
        // The raw text before the link, from the end of the previous link, is written as plain
        // text.
        appendText(out, s.sliced(written, from - written));
        // The address as the view keeps it: encoded, so no quote, blank or
        // angle bracket is left in it, and escaped once more by appendValue.
        const QString href = QUrl(link.address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
        out += QLatin1StringView("<a");
        appendValue(out, QLatin1StringView("href"), href);
        out += u'>';
        // The link's text is also written from the raw slice by appendText, so it reads exactly as
        // it would without the link.
        appendText(out, s.sliced(from, to - from));
        out += QLatin1StringView("</a>");
        // The next run of text starts at this link's raw end.
        written = to;
    }
    appendText(out, s.sliced(written));
}

// ---------------------------------------------------------------------------
// Values

std::optional<QString> colourValue(const QString& v)
{
    // "#RGB" and "#RRGGBB" are accepted and uppercased: "#ff0" becomes "#FF0". Any other four- or
    // seven-character value falls through to the name test.
    if (v.size() == 7 || v.size() == 4) {
        if (v[0] == u'#' && std::all_of(v.begin() + 1, v.end(), [](QChar c) { return hexValue(c) >= 0; }))
            return v.toUpper();
    }
    // Otherwise only ASCII letters, up to 24 of them, forming a name QColor knows; it is
    // lowercased, so "Red" becomes "red".
    if (v.isEmpty() || v.size() > 24 || !std::all_of(v.begin(), v.end(), isAsciiLetter))
        return std::nullopt;
    if (!QColor::isValidColorName(v))
        return std::nullopt;
    return v.toLower();
}

std::optional<int> numberValue(const QString& v, int low, int high)
{
    // Only unsigned digits, at most six, so toInt cannot overflow; the value is then clamped, e.g.
    // "9" in 1..7 gives 7 and "0" gives 1, while "-1" is refused.
    if (v.isEmpty() || v.size() > 6 || !std::all_of(v.begin(), v.end(), isAsciiDigit))
        return std::nullopt;
    return std::clamp(v.toInt(), low, high);
}

// Table widths: pixels or a percentage.
std::optional<QString> widthValue(const QString& v)
{
    // "150%" gives "100%" and "5000" gives "4096"; a lone "%" leaves an empty number and is
    // refused.
    const bool percent = v.endsWith(u'%');
    const std::optional<int> n = numberValue(percent ? v.chopped(1) : v, 0, percent ? 100 : 4096);
    if (!n)
        return std::nullopt;
    return QString::number(*n) + (percent ? QStringLiteral("%") : QString());
}

std::optional<QString> familyValue(const QString& v)
{
    // Letters, digits, blank, comma, hyphen and underscore, up to 64 characters; the value is
    // returned unchanged.
    const bool ok = !v.isEmpty() && v.size() <= 64 && std::all_of(v.begin(), v.end(), [](QChar c) {
        return isAsciiAlnum(c) || c == u' ' || c == u',' || c == u'-' || c == u'_';
    });
    return ok ? std::optional<QString>(v) : std::nullopt;
}

// The renderer writes a colour's background as STYLE='background: Y'.
std::optional<QString> backgroundValue(const QString& v)
{
    QStringView rest(v);
    // "background-color" is tried first because "background" is a prefix of it.
    for (QLatin1StringView key : {QLatin1StringView("background-color"), QLatin1StringView("background")}) {
        if (rest.startsWith(key, Qt::CaseInsensitive)) {
            rest = rest.sliced(key.size()).trimmed();
            break;
        }
    }
    // If no key matched, rest is still the whole value and it is refused; a key followed by
    // anything but ':' (e.g. "backgroundx:") is refused too. "background: #000;" yields "#000".
    if (rest.size() == v.size() || !rest.startsWith(u':'))
        return std::nullopt;
    rest = rest.sliced(1).trimmed();
    if (rest.endsWith(u';'))
        rest = rest.chopped(1).trimmed();
    return colourValue(rest.toString());
}

std::optional<QString> asText(std::optional<int> n)
{
    return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}

std::optional<QString> styleOf(const std::optional<QString>& background)
{
    // Whichever key was given, the output is always written as background-color.
    return background ? std::optional<QString>(QStringLiteral("background-color:") + *background) : std::nullopt;
}

std::optional<QString> anchorNameValue(const QString& v)
{
    // The image anchor's name is refused, so only image() emits anchors with that name, keeping
    // the placeholders in step with the images list.
    const bool ok = !v.isEmpty() && v.size() <= 64 && v.compare(kImageAnchor, Qt::CaseInsensitive) != 0 &&
                    std::all_of(v.begin(), v.end(), [](QChar c) {
                        return isAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'.' || c == u':';
                    });
    return ok ? std::optional<QString>(v) : std::nullopt;
}

std::optional<QUrl> addressOf(const QString& value)
{
    // Empty values and values over 2048 characters are refused before parsing; anything QUrl's
    // strict mode finds invalid is refused after it.
    if (value.isEmpty() || value.size() > 2048)
        return std::nullopt;
    QUrl url(value, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// ---------------------------------------------------------------------------
// Tags

enum class Tag { Font, B, U, I, S, Tt, Center, Br, Table, Tr, Td, Img, A, Style };

// Matching is case-insensitive, so "B" and "b" are the same tag.
std::optional<Tag> tagNamed(QStringView name)
{
    static constexpr struct {
        QLatin1StringView name;
        Tag tag;
    } tags[] = {
        {QLatin1StringView("font"), Tag::Font},     {QLatin1StringView("b"), Tag::B},
        {QLatin1StringView("u"), Tag::U},           {QLatin1StringView("i"), Tag::I},
        {QLatin1StringView("s"), Tag::S},           {QLatin1StringView("tt"), Tag::Tt},
        {QLatin1StringView("center"), Tag::Center}, {QLatin1StringView("br"), Tag::Br},
        {QLatin1StringView("table"), Tag::Table},   {QLatin1StringView("tr"), Tag::Tr},
        {QLatin1StringView("td"), Tag::Td},         {QLatin1StringView("img"), Tag::Img},
        {QLatin1StringView("a"), Tag::A},           {QLatin1StringView("style"), Tag::Style},
    };
    for (const auto& t : tags) {
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return t.tag;
    }
    return std::nullopt;
}

QLatin1StringView nameOf(Tag tag)
{
    switch (tag) {
    case Tag::Font: return QLatin1StringView("font");
    case Tag::B: return QLatin1StringView("b");
    case Tag::U: return QLatin1StringView("u");
    case Tag::I: return QLatin1StringView("i");
    case Tag::S: return QLatin1StringView("s");
    case Tag::Tt: return QLatin1StringView("tt");
    case Tag::Center: return QLatin1StringView("center");
    case Tag::Br: return QLatin1StringView("br");
    case Tag::Table: return QLatin1StringView("table");
    case Tag::Tr: return QLatin1StringView("tr");
    case Tag::Td: return QLatin1StringView("td");
    case Tag::Img: return QLatin1StringView("img");
    case Tag::A: return QLatin1StringView("a");
    case Tag::Style: return QLatin1StringView("style");
    }
    // Reached only for a value outside the enum.
    return {};
}

struct Attribute {
    QStringView name;
    QStringView value;  // raw, references not decoded yet
};

struct RawTag {
    // True for "</name>", which is read with no attributes.
    bool end = false;
    QStringView name;
    QVarLengthArray<Attribute, 8> attributes;
    qsizetype next = 0;  // just after the '>'
};

// More than any writer puts in one tag; the rest are ignored.
constexpr qsizetype kMaxAttributes = 16;

// Reads the tag starting with the '<' at s[at]. Anything that is not plainly
// a tag (no name, no '>', a '<' or '>' inside a quoted value) is not one, and
// its '<' stays text.
std::optional<RawTag> readTag(QStringView s, qsizetype at)
{
    const qsizetype n = s.size();
    qsizetype i = at + 1;
    RawTag t;
    if (i < n && s[i] == u'/') {
        t.end = true;
        ++i;
    }
    const qsizetype nameFrom = i;
    // The name must start with an ASCII letter, so "< b>" and "<3" are text.
    if (i >= n || !isAsciiLetter(s[i]))
        return std::nullopt;
    while (i < n && isAsciiAlnum(s[i]))
        ++i;
    t.name = s.sliced(nameFrom, i - nameFrom);
    // An end tag may hold only blanks before its '>': "</b x>" is not a tag.
    if (t.end) {
        while (i < n && isSpace(s[i]))
            ++i;
        if (i >= n || s[i] != u'>')
            return std::nullopt;
        t.next = i + 1;
        return t;
    }
    // The name must end at a blank, '>' or '/', so "<b:x>" is not a tag.
    if (i < n && !isSpace(s[i]) && s[i] != u'>' && s[i] != u'/')
        return std::nullopt;
    for (;;) {
        // Slashes are skipped like blanks, so "<br/>" reads as br without attributes.
        while (i < n && (isSpace(s[i]) || s[i] == u'/'))
            ++i;
        // A '<' before the closing '>' means this is not a tag; run then looks for a tag again
        // from the next '<'.
        if (i >= n || s[i] == u'<')
            return std::nullopt;
        if (s[i] == u'>') {
            t.next = i + 1;
            return t;
        }
        // A name: anything up to a blank, '=', '/' or the end of the tag, so
        // the renderer's stray apostrophe is a name of its own.
        const qsizetype attributeFrom = i;
        while (i < n && !isSpace(s[i]) && s[i] != u'=' && s[i] != u'>' && s[i] != u'<' && s[i] != u'/')
            ++i;
        Attribute a{s.sliced(attributeFrom, i - attributeFrom), {}};
        // Looks past blanks for '=', so "a = 1" is a name with a value, while "a b" is two names.
        qsizetype j = i;
        while (j < n && isSpace(s[j]))
            ++j;
        if (j < n && s[j] == u'=') {
            i = j + 1;
            while (i < n && isSpace(s[i]))
                ++i;
            if (i >= n)
                return std::nullopt;
            // A quoted value runs to the matching quote, and a '<' or '>' inside it makes the
            // whole thing text.
            if (s[i] == u'\'' || s[i] == u'"') {
                const QChar quote = s[i];
                qsizetype k = i + 1;
                while (k < n && s[k] != quote) {
                    if (s[k] == u'<' || s[k] == u'>')
                        return std::nullopt;
                    ++k;
                }
                if (k >= n)
                    return std::nullopt;
                a.value = s.sliced(i + 1, k - i - 1);
                i = k + 1;
            } else {
                const qsizetype valueFrom = i;
                while (i < n && !isSpace(s[i]) && s[i] != u'>') {
                    if (s[i] == u'<')
                        return std::nullopt;
                    ++i;
                }
                a.value = s.sliced(valueFrom, i - valueFrom);
            }
        } else {
            // Without '=' the attribute has an empty value and reading goes on at the next
            // non-blank.
            i = j;
        }
        // Attributes past the limit are still parsed, so the tag's end is found, but they are not
        // kept.
        if (t.attributes.size() < kMaxAttributes)
            t.attributes.append(a);
    }
}

struct Token {
    enum Kind : quint8 { Text, Start, End };
    Kind kind = Text;
    // Meaningless for text tokens.
    Tag tag = Tag::Font;
    bool blank = false;   // text of white space only
    qsizetype from = 0;   // where it stands in the output
    qsizetype to = 0;
    int border = 0;       // a table's border
};

class Tokenizer {
public:
    // `document` enables skipping a style block; it is off for messages.
    Tokenizer(QStringView in, bool document) : in_(in), document_(document) { out.reserve(in.size() + 64); }

    void run()
    {
        // textFrom is where pending text begins; at is where the search for '<' resumes.
        qsizetype textFrom = 0;
        qsizetype at = 0;
        while ((at = in_.indexOf(u'<', at)) >= 0) {
            const std::optional<RawTag> raw = readTag(in_, at);
            const std::optional<Tag> tag = raw ? tagNamed(raw->name) : std::nullopt;
            if (!tag) {
                // Resuming one past the '<' leaves it in the pending text, where appendText
                // escapes it.
                ++at;  // a '<' that starts no allowed tag is text
                continue;
            }
            if (*tag == Tag::Style) {
                // Only a document's style block, and only whole: it is left out.
                const qsizetype end = styleEnd(raw->next);
                // A style tag in a message, a stray "</style>", or one with no closing tag stays
                // text.
                if (!document_ || raw->end || end < 0) {
                    ++at;
                    continue;
                }
                // Text before the block is written out, then the whole block through its
                // "</style>" is skipped.
                text(textFrom, at);
                textFrom = at = end;
                continue;
            }
            text(textFrom, at);
            // The tag is written again in its lowercase form, whatever case it arrived in.
            raw->end ? endTag(*tag) : startTag(*tag, *raw);
            textFrom = at = raw->next;
        }
        text(textFrom, in_.size());
    }

    QString out;
    std::vector<Token> tokens;
    std::vector<MarkupImage> images;

private:
    qsizetype styleEnd(qsizetype from) const
    {
        // Each case-insensitive "</style" match is checked by readTag, so "</styles>" or "</style
        // x>" does not end the block; returns the index after the '>' or -1.
        for (qsizetype at = in_.indexOf(QLatin1StringView("</style"), from, Qt::CaseInsensitive); at >= 0;
             at = in_.indexOf(QLatin1StringView("</style"), at + 1, Qt::CaseInsensitive)) {
            const std::optional<RawTag> raw = readTag(in_, at);
            if (raw && raw->end && raw->name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)
                return raw->next;
        }
        return -1;
    }

    void text(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        const QStringView raw = in_.sliced(from, to - from);
        Token t;
        t.from = out.size();
        // Addresses become links, but never inside a link a writer made.
        if (openAnchors_ == 0 && display::mayHoldLink(raw))
            appendTextWithLinks(out, raw);
        else
            appendText(out, raw);
        t.to = out.size();
        // Text that produced nothing, such as only dropped controls, makes no token.
        if (t.to == t.from)
            return;
        // Blankness is judged on the raw input, not on the escaped output.
        t.blank = std::all_of(raw.begin(), raw.end(), isSpace);
        tokens.push_back(t);
    }

    void endTag(Tag tag)
    {
        // "</br>" and "</img>" produce no output and no token.
        if (tag == Tag::Br || tag == Tag::Img)
            return;  // nothing to close
        // The count never goes below zero, and a stray "</a>" is still written.
        if (tag == Tag::A && openAnchors_ > 0)
            --openAnchors_;
        Token t{Token::End, tag, false, out.size(), 0, 0};
        out += QLatin1StringView("</");
        out += nameOf(tag);
        out += u'>';
        t.to = out.size();
        tokens.push_back(t);
    }

    void startTag(Tag tag, const RawTag& raw)
    {
        Token t{Token::Start, tag, false, out.size(), 0, 0};
        // An img becomes a placeholder anchor written by image(), never an img tag.
        if (tag == Tag::Img) {
            image(raw);
        } else {
            if (tag == Tag::A)
                ++openAnchors_;
            out += u'<';
            out += nameOf(tag);
            attributes(tag, raw, t);
            out += u'>';
        }
        t.to = out.size();
        // Only image() can leave the output unchanged, when the per-message limit is reached; no
        // token is kept then.
        if (t.to > t.from)
            tokens.push_back(t);
    }

    void image(const RawTag& raw)
    {
        // Past the limit an img is dropped entirely: no placeholder and no entry in images.
        if (int(images.size()) >= kMaxImagesPerMessage)
            return;
        MarkupImage image;
        // As in attributes(), the first occurrence of each attribute wins.
        bool seenSrc = false, seenWidth = false, seenHeight = false;
        for (const Attribute& a : raw.attributes) {
            if (!seenSrc && a.name.compare(QLatin1StringView("src"), Qt::CaseInsensitive) == 0) {
                seenSrc = true;
                const QString src = decodeValue(a.value);
                // A refused src leaves src empty, but the entry and its placeholder are still
                // added, so the images list stays one per placeholder in order.
                if (isImageAddress(src))
                    image.src = src;
            } else if (!seenWidth && a.name.compare(QLatin1StringView("width"), Qt::CaseInsensitive) == 0) {
                seenWidth = true;
                // A missing or unreadable size gives 0.
                image.width = numberValue(decodeValue(a.value), 0, kMaxImageSide).value_or(0);
            } else if (!seenHeight && a.name.compare(QLatin1StringView("height"), Qt::CaseInsensitive) == 0) {
                seenHeight = true;
                image.height = numberValue(decodeValue(a.value), 0, kMaxImageSide).value_or(0);
            }
        }
        images.push_back(std::move(image));
        // The placeholder is a named anchor around U+FFFC, the object replacement character.
        out += QLatin1StringView("<a name=\"");
        out += kImageAnchor;
        out += QLatin1StringView("\">&#xfffc;</a>");
    }

    void attributes(Tag tag, const RawTag& raw, Token& token)
    {
        // Each attribute once, the first one given, as HTML readers take it.
        QVarLengthArray<QLatin1StringView, 8> written;
        auto put = [&](QLatin1StringView name, const std::optional<QString>& value) {
            if (written.contains(name))
                return;
            written.append(name);
            if (value)
                appendValue(out, name, *value);
        };
        for (const Attribute& a : raw.attributes) {
            const auto is = [&](const char* name) { return a.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0; };
            switch (tag) {
            case Tag::Font:
                if (is("color"))
                    put(QLatin1StringView("color"), colourValue(decodeValue(a.value)));
                else if (is("size"))
                    put(QLatin1StringView("size"), asText(numberValue(decodeValue(a.value), 1, 7)));
                else if (is("face") || is("fase"))  // the renderer's spelling
                    put(QLatin1StringView("face"), familyValue(decodeValue(a.value)));
                else if (is("style"))
                    put(QLatin1StringView("style"), styleOf(backgroundValue(decodeValue(a.value))));
                break;
            case Tag::Table:
            case Tag::Tr:
            case Tag::Td:
                if (is("border")) {
                    const std::optional<int> border = numberValue(decodeValue(a.value), 0, kMaxFrame);
                    // Only the first border attribute, and only a valid one, sets the token's
                    // border; messageMarkup reads it from the wrapping table as the frame.
                    if (border && !written.contains(QLatin1StringView("border")))
                        token.border = *border;
                    put(QLatin1StringView("border"), asText(border));
                } else if (is("width")) {
                    put(QLatin1StringView("width"), widthValue(decodeValue(a.value)));
                } else if (is("cellpadding") || is("cellspacing")) {
                    put(is("cellpadding") ? QLatin1StringView("cellpadding") : QLatin1StringView("cellspacing"),
                        asText(numberValue(decodeValue(a.value), 0, kMaxFrame)));
                } else if (is("bordercolor")) {
                    put(QLatin1StringView("bordercolor"), colourValue(decodeValue(a.value)));
                } else if (is("background")) {
                    const QString src = decodeValue(a.value);
                    put(QLatin1StringView("background"), isImageAddress(src) ? std::optional<QString>(src) : std::nullopt);
                }
                break;
            case Tag::A:
                if (is("href")) {
                    const QString href = decodeValue(a.value);
                    // Any well-formed address is kept as a link; which links a click opens is
                    // decided elsewhere.
                    put(QLatin1StringView("href"), isLinkAddress(href) ? std::optional<QString>(href) : std::nullopt);
                } else if (is("name")) {
                    put(QLatin1StringView("name"), anchorNameValue(decodeValue(a.value)));
                }
                break;
            default:
                break;  // the rest take no attributes
            }
        }
    }

    // A view only: the input must outlive the tokenizer, and the tokens' offsets refer to out, not
    // to it.
    QStringView in_;
    bool document_;
    // Number of writer-made a tags left open; while it is above zero, text is not scanned for
    // addresses.
    int openAnchors_ = 0;
};

}  // namespace

bool isImageAddress(const QString& value)
{
    const std::optional<QUrl> url = addressOf(value);
    if (!url || url->isRelative())
        return false;
    const QString scheme = url->scheme().toLower();
    // The scheme is compared in lowercase, so "HTTPS:" is also accepted; relative addresses were
    // already refused.
    return scheme == u"http" || scheme == u"https" || scheme == u"quibra";
}

bool isLinkAddress(const QString& value)
{
    return addressOf(value).has_value();
}

ChatMarkup messageMarkup(QStringView fragment)
{
    Tokenizer t(fragment, false);
    t.run();
    ChatMarkup markup;
    const std::vector<Token>& tokens = t.tokens;
    // Blank text tokens are ignored when finding the first and last pieces.
    auto significant = [&](std::size_t i) { return !(tokens[i].kind == Token::Text && tokens[i].blank); };
    std::size_t last = tokens.size();
    // Trailing blank text is ignored, so a newline after the wrapper does not hide it.
    while (last > 0 && !significant(last - 1))
        --last;
    qsizetype from = 0;
    qsizetype to = t.out.size();
    // Needs the table tag to be literally the first input, which rules out a fragment whose
    // leading characters were dropped without output.
    if (last > 0 && tokens[0].kind == Token::Start && tokens[0].tag == Tag::Table && tokens[0].from == 0 &&
        fragment.startsWith(u'<')) {
        // The wrapper: a table that opens the fragment, closes it, and holds no cells.
        std::size_t next = 1;
        while (next < last && !significant(next))
            ++next;
        const Token& close = tokens[last - 1];
        // A table whose first significant content is a row or cell is a real table and is kept.
        const bool cells = next < last && tokens[next].kind == Token::Start &&
                           (tokens[next].tag == Tag::Tr || tokens[next].tag == Tag::Td);
        // For "<table border=2><b>hi</b></table>\n", html becomes "<b>hi</b>" and frame becomes 2;
        // the trailing newline is cut with the close tag.
        if (last > 1 && close.kind == Token::End && close.tag == Tag::Table && !cells) {
            from = tokens[0].to;
            to = close.from;
            markup.frame = tokens[0].border;
        }
    } else if (last > 0 && tokens[last - 1].kind == Token::Start && tokens[last - 1].tag == Tag::Br) {
        to = tokens[last - 1].from;
    }
    // The buffer is taken whole when nothing is cut, and sliced otherwise.
    markup.html = (from == 0 && to == t.out.size()) ? std::move(t.out) : t.out.sliced(from, to - from);
    markup.images = std::move(t.images);
    return markup;
}

ChatMarkup documentMarkup(QStringView html)
{
    Tokenizer t(html, true);
    t.run();
    // No wrapper is stripped and the frame is 0; style blocks were already skipped by the
    // tokenizer.
    return {std::move(t.out), std::move(t.images), 0};
}

}  // namespace quibra::platform::qt
