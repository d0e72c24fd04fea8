#include "display/Renderer.h"

#include "common/Text.h"
#include "display/EmoticonCodes.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

namespace quibra::display {

namespace {

// Which characters a text holds (folded to lower case, Latin-1 only), so that a
// code whose characters are not all present is skipped without a scan.
class CharSet {
public:
    explicit CharSet(const QString& text) { reset(text); }
    void reset(const QString& text)
    {
        bits_.reset();
        for (QChar c : text)
            add(c);
    }
    void addAll(const QString& text)
    {
        for (QChar c : text)
            add(c);
    }
    bool mayContain(const QString& code) const
    {
        for (QChar c : code) {
            const char16_t u = fold(c);
            if (u < 256 && !bits_.test(u))
                return false;
        }
        return true;
    }

private:
    static char16_t fold(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    }
    void add(QChar c)
    {
        const char16_t u = fold(c);
        if (u < 256)
            bits_.set(u);
    }
    std::bitset<256> bits_;
};

char16_t foldAscii(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

bool isAsciiLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Replaces every occurrence of `code` (ASCII letters matched in either case)
// with `tag`, left to right. A generic case-insensitive search costs far more
// than this: it runs 44 times per message.
bool replaceCodeCi(QString& text, const QString& code, const QString& tag)
{
    // Search for the code's first non-letter character (cheap, exact), or
    // for its first letter in both cases when it has none.
    qsizetype anchor = 0;
    while (anchor < code.size() && isAsciiLetter(code.at(anchor).unicode()))
        ++anchor;
    if (anchor == code.size())
        anchor = 0;
    const char16_t a = code.at(anchor).unicode();
    const bool letter = isAsciiLetter(a);
    const QChar lower(foldAscii(a));
    const QChar upper(letter ? char16_t(foldAscii(a) - 32) : a);

    auto matchesAt = [&](qsizetype start) {
        if (start < 0 || start + code.size() > text.size())
            return false;
        for (qsizetype i = 0; i < code.size(); ++i) {
            if (foldAscii(text.at(start + i).unicode()) != foldAscii(code.at(i).unicode()))
                return false;
        }
        return true;
    };

    // Allocated at the first match: most codes match nothing in most lines.
    QString out;
    qsizetype copied = 0;
    qsizetype from = anchor;
    while (from < text.size()) {
        qsizetype at = text.indexOf(lower, from);
        if (letter) {
            const qsizetype other = text.indexOf(upper, from);
            if (other >= 0 && (at < 0 || other < at))
                at = other;
        }
        if (at < 0)
            break;
        const qsizetype start = at - anchor;
        if (start >= copied && matchesAt(start)) {
            if (out.capacity() == 0)
                out.reserve(text.size() + 2 * tag.size());
            out.append(QStringView(text).mid(copied, start - copied));
            out.append(tag);
            copied = start + code.size();
            from = copied + anchor;
        } else {
            from = at + 1;
        }
    }
    if (copied == 0)
        return false;
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
    return true;
}

bool isDigit(const QString& s, qsizetype i)
{
    return i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9';
}

int digits(const QString& s, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i)
        v = v * 10 + (s.at(i).unicode() - u'0');
    return v;
}

// Replaces each formatting character in turn, toggling between an opening and
// a closing tag. Returns whether the last tag written was an opening one.
bool toggleTags(QString& text, QChar code, const QString& open, const QString& close)
{
    bool on = false;
    qsizetype at = 0;
    while ((at = text.indexOf(code, at)) >= 0) {
        on = !on;
        const QString& tag = on ? open : close;
        text.replace(at, 1, tag);
        at += tag.size();
    }
    return on;
}

// Where `needle` first occurs in `text` from `from` on, as QString::indexOf
// finds it: a search for its first character and a comparison is several times
// faster than the general search on the short needles of a message.
qsizetype findText(const QString& text, QStringView needle, qsizetype from = 0)
{
    const QStringView view(text);
    for (qsizetype at = text.indexOf(needle.front(), from); at >= 0; at = text.indexOf(needle.front(), at + 1)) {
        if (at + needle.size() > text.size())
            return -1;
        if (view.sliced(at, needle.size()) == needle)
            return at;
    }
    return -1;
}

void appendFontClosers(QString& text)
{
    // One closing tag for every blank-separated piece that mentions "font",
    // counted on the text as it stood before.
    int pieces = 0;
    qsizetype countedPiece = -1;  // start of the last piece counted
    // The pieces only move forward: look for blanks between one "font" and the next.
    qsizetype pieceStart = 0;
    qsizetype searched = 0;
    const QStringView font = u"font";
    for (qsizetype at = findText(text, font); at >= 0; at = findText(text, font, at + 1)) {
        const qsizetype blank = QStringView(text).sliced(searched, at - searched).lastIndexOf(u' ');
        if (blank >= 0)
            pieceStart = searched + blank + 1;
        searched = at;
        if (pieceStart != countedPiece) {
            ++pieces;
            countedPiece = pieceStart;
        }
    }
    for (int i = 0; i < pieces; ++i)
        text += QStringLiteral("</font>");
}

bool isHexDigit(const QString& s, qsizetype i)
{
    if (i >= s.size())
        return false;
    const char16_t u = s.at(i).unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isHexColor(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < from + 6; ++i) {
        if (!isHexDigit(s, i))
            return false;
    }
    return true;
}

// The codes other clients send beyond ours (italic 29, strike-through 30, monospace
// 17, hex colour 4), the reset's closing of them, and the removal of every
// other control character. Open styles are kept as a stack so that closing
// one that is not the innermost closes and reopens those inside it: Qt's
// reader would otherwise end them too.
class ExtraCodes {
public:
    explicit ExtraCodes(int fontSize) : fontSize_(QString::number(fontSize)) {}

    QString apply(const QString& text)
    {
        QString out;
        out.reserve(text.size() + 16);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.unicode() >= 32) {
                out += c;
                continue;
            }
            switch (c.unicode()) {
            case 29: toggle(out, c, QStringLiteral("<i>"), QStringLiteral("</i>")); break;
            case 30: toggle(out, c, QStringLiteral("<s>"), QStringLiteral("</s>")); break;
            case 17: toggle(out, c, QStringLiteral("<tt>"), QStringLiteral("</tt>")); break;
            case 4: i += hexColor(out, text, i); break;
            case 15:
                closeAll(out);
                out += QStringLiteral("</i></u></b></font>");
                break;
            case 9: out += c; break;  // the view draws it as a blank
            default: break;           // drawn as a box otherwise
            }
        }
        return out;
    }

    // Closers for what is still open at the end.
    QString closers()
    {
        QString out;
        closeAll(out);
        return out;
    }

private:
    struct Open {
        QChar code;
        QString openTag;
        QString closeTag;
    };

    qsizetype find(QChar code) const
    {
        for (qsizetype k = 0; k < qsizetype(open_.size()); ++k) {
            if (open_[std::size_t(k)].code == code)
                return k;
        }
        return -1;
    }

    // Ends open_[at], reopening what was inside it; `replacement` (if any)
    // takes its place in the stack.
    void end(QString& out, qsizetype at, const QString& replacement = {})
    {
        for (qsizetype k = qsizetype(open_.size()) - 1; k >= at; --k)
            out += open_[std::size_t(k)].closeTag;
        if (replacement.isEmpty()) {
            open_.erase(open_.begin() + at);
        } else {
            open_[std::size_t(at)].openTag = replacement;
            out += replacement;
        }
        for (qsizetype k = replacement.isEmpty() ? at : at + 1; k < qsizetype(open_.size()); ++k)
            out += open_[std::size_t(k)].openTag;
    }

    void toggle(QString& out, QChar code, const QString& openTag, const QString& closeTag)
    {
        const qsizetype at = find(code);
        if (at >= 0) {
            end(out, at);
            return;
        }
        out += openTag;
        open_.push_back({code, openTag, closeTag});
    }

    // Handles the hex colour code at text[at]; returns how many characters
    // after it it took.
    qsizetype hexColor(QString& out, const QString& text, qsizetype at)
    {
        const qsizetype d = at + 1;
        const qsizetype current = find(kHexColor);
        if (!isHexColor(text, d)) {
            // Lone or malformed: ends an open hex colour, the rest stays text.
            if (current >= 0)
                end(out, current);
            return 0;
        }
        qsizetype taken = 6;
        if (d + 6 < text.size() && text.at(d + 6) == u',' && isHexColor(text, d + 7)) {
            background_ = u'#' + text.mid(d + 7, 6).toUpper();
            taken = 13;
        }
        const QString tag = QStringLiteral("<font color='#") + text.mid(d, 6).toUpper() + QStringLiteral("' size=") +
                            fontSize_ + QStringLiteral(" ' STYLE='background: ") + background_ + QStringLiteral("'>");
        if (current >= 0) {
            end(out, current, tag);
        } else {
            out += tag;
            open_.push_back({kHexColor, tag, QStringLiteral("</font>")});
        }
        return taken;
    }

    void closeAll(QString& out)
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            out += it->closeTag;
        open_.clear();
    }

    QString fontSize_;
    // A hex colour without a background keeps the previous one. Never empty:
    // the view's reader takes "background: '>" as an open quote and drops the
    // rest of the message.
    QString background_ = QStringLiteral("transparent");
    std::vector<Open> open_;
};

bool hasControl(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 32)
            return true;
    }
    return false;
}

// Codes that can start at a character, by the character folded to lower case
// (all codes are Latin-1), each list in replacement order. Every code has at
// least two characters: `second` rules most places out before any comparing.
struct CodeStarts {
    std::array<std::bitset<256>, 256> second;
    std::array<std::vector<int>, 256> byFirst;
};

const CodeStarts& codeStarts()
{
    static const CodeStarts starts = [] {
        CodeStarts s;
        const QStringList& codes = emoticonCodes();
        for (int i = 0; i < codes.size(); ++i) {
            const char16_t first = foldAscii(codes[i].at(0).unicode());
            s.second[first].set(foldAscii(codes[i].at(1).unicode()));
            s.byFirst[first].push_back(i);
        }
        return s;
    }();
    return starts;
}

bool codeAt(QStringView text, qsizetype at, QStringView code)
{
    if (at < 0 || at + code.size() > text.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (foldAscii(text.at(at + i).unicode()) != foldAscii(code.at(i).unicode()))
            return false;
    }
    return true;
}

// The image tags for one pair of base addresses, built once.
struct Tags {
    QString emoticonBase;
    QString pictureBase;
    QStringList emoticons;
    QStringList pictures;
    // Codes are replaced one after another, each on the result of the ones
    // before, so a later code can match text that an earlier tag brought in.
    // With these tags that can only happen right after a tag (">o" after
    // "...gif'>"): tailAfter[i] holds the characters that, following tag i,
    // could complete a later code. Any other way (a code inside a tag, or
    // ending in a tag's first characters) clears `simple`.
    bool simple = true;
    std::vector<std::bitset<256>> tailAfter;
};

// Works out what a set of tags can do to the codes replaced after them.
void findTagEffects(Tags& tags)
{
    const QStringList& codes = emoticonCodes();
    tags.simple = true;
    tags.tailAfter.assign(std::size_t(codes.size()), {});
    for (int i = 0; i < codes.size(); ++i) {
        const QStringView tag = tags.emoticons[i];
        for (int j = 0; j < codes.size(); ++j) {
            const QStringView code = codes[j];
            if (code.size() >= tag.size()) {
                tags.simple = false;
                continue;
            }
            for (qsizetype at = 0; at + code.size() <= tag.size(); ++at) {
                if (codeAt(tag, at, code))
                    tags.simple = false;
            }
            for (qsizetype part = 1; part < code.size(); ++part) {
                // The code's last `part` characters opening the tag.
                if (codeAt(tag.left(part), 0, code.right(part)))
                    tags.simple = false;
                // The tag's last `part` characters opening a later code.
                if (j > i && codeAt(tag.right(part), 0, code.left(part))) {
                    const char16_t next = foldAscii(code.at(part).unicode());
                    if (next < 256)
                        tags.tailAfter[std::size_t(i)].set(next);
                    else
                        tags.simple = false;
                }
            }
        }
    }
}

const Tags& tagsFor(const RenderSettings& settings)
{
    static Tags tags;
    if (tags.emoticons.isEmpty() || tags.emoticonBase != settings.EmoticonBaseUrl ||
        tags.pictureBase != settings.PictureBaseUrl) {
        tags.emoticonBase = settings.EmoticonBaseUrl;
        tags.pictureBase = settings.PictureBaseUrl;
        tags.emoticons.clear();
        tags.pictures.clear();
        for (int i = 0; i < emoticonCodes().size(); ++i)
            tags.emoticons.append(QStringLiteral("<img src='") + tags.emoticonBase +
                                  QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral(".gif'>"));
        for (int n = 0; n < pictureCodes().size(); ++n)
            tags.pictures.append(QStringLiteral("<IMG SRC=\"") + tags.pictureBase + QString::number(n + 1) +
                                 QStringLiteral(".gif\">"));
        findTagEffects(tags);
    }
    return tags;
}

}  // namespace

QString ColorName(int number)
{
    static const std::array<const char*, 18> names = {
        "white", "black", "darkblue", "darkgreen", "red", "darkred", "#800080", "orange", "yellow",
        "#00FF00", "#008080", "cyan", "blue", "FUCHSIA", "darkgray", "gray", "", "silver",
    };
    if (number < 0 || number >= int(names.size()))
        return {};
    return QString::fromLatin1(names[std::size_t(number)]);
}

namespace {

// Emoticons, each code on the result of the codes before it: the reference
// for replaceEmoticonCodes, and what it falls back to.
QString replaceEmoticonCodesInOrder(QString text, const Tags& tags)
{
    CharSet present(text);
    const QStringList& emoticons = emoticonCodes();
    for (int i = 0; i < emoticons.size(); ++i) {
        const QString& code = emoticons[i];
        if (!present.mayContain(code))
            continue;
        const QString& tag = tags.emoticons[i];
        if (replaceCodeCi(text, code, tag))
            present.addAll(tag);
    }
    return text;
}

// The same result in one scan. Each code, in order, takes its occurrences left
// to right that do not overlap each other or an earlier code's; as long as no
// tag can take part in a later match, that is exactly what the code-by-code
// replacement does. When one could (a tag followed by the rest of a later
// code, as in ":)o"), the line goes the code-by-code way.
QString replaceEmoticonCodes(const QString& text, const Tags& tags)
{
    if (!tags.simple)
        return replaceEmoticonCodesInOrder(text, tags);
    const QStringList& codes = emoticonCodes();
    const CodeStarts& starts = codeStarts();

    struct Found {
        qsizetype at;
        int code;
    };
    std::vector<Found> found;
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    for (qsizetype at = 0; at + 1 < n; ++at) {
        const char16_t u = foldAscii(chars[at].unicode());
        const char16_t next = foldAscii(chars[at + 1].unicode());
        if (u >= 256 || next >= 256 || !starts.second[u].test(next))
            continue;
        for (int code : starts.byFirst[u]) {
            if (codeAt(text, at, codes[code]))
                found.push_back({at, code});
        }
    }
    if (found.empty())
        return text;

    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.code < b.code; });
    // owner[k]: the code whose occurrence starts at k, or covers it (-2).
    std::vector<signed char> owner(std::size_t(n), -1);
    std::vector<Found> taken;
    qsizetype codeEnd = 0;
    int current = -1;
    for (const Found& f : found) {
        if (f.code != current) {
            current = f.code;
            codeEnd = 0;
        }
        const qsizetype end = f.at + codes[f.code].size();
        if (f.at < codeEnd)
            continue;
        bool free = true;
        for (qsizetype k = f.at; k < end && free; ++k)
            free = owner[std::size_t(k)] == -1;
        if (!free)
            continue;
        owner[std::size_t(f.at)] = static_cast<signed char>(f.code);
        for (qsizetype k = f.at + 1; k < end; ++k)
            owner[std::size_t(k)] = -2;
        codeEnd = end;
        taken.push_back(f);
    }

    // A tag followed by what could complete a later code.
    for (const Found& f : taken) {
        const qsizetype end = f.at + codes[f.code].size();
        if (end >= n)
            continue;
        const std::bitset<256>& tail = tags.tailAfter[std::size_t(f.code)];
        if (tail.none())
            continue;
        // The character after the code, or the first of the tag replacing
        // the code that starts there.
        const auto couldComplete = [&tail](QChar c) {
            const char16_t u = foldAscii(c.unicode());
            return u < 256 && tail.test(u);
        };
        const int nextCode = owner[std::size_t(end)];
        if (couldComplete(chars[end]) || (nextCode >= 0 && couldComplete(tags.emoticons[nextCode].at(0))))
            return replaceEmoticonCodesInOrder(text, tags);
    }

    std::sort(taken.begin(), taken.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
    QString out;
    qsizetype extra = 0;
    for (const Found& f : taken)
        extra += tags.emoticons[f.code].size();
    out.reserve(n + extra);
    qsizetype copied = 0;
    for (const Found& f : taken) {
        out.append(QStringView(text).mid(copied, f.at - copied));
        out.append(tags.emoticons[f.code]);
        copied = f.at + codes[f.code].size();
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

}  // namespace

QString ReplaceEmoticons(const QString& input, const RenderSettings& settings)
{
    const Tags& tags = tagsFor(settings);

    // 1. Emoticons.
    QString text = replaceEmoticonCodes(input, tags);

    // 2. Pictures.
    // Note which codes occur first: a replacement never creates a new one
    // (tags neither start with digits nor end with "/"), so only those need work.
    std::bitset<65> wanted;
    for (qsizetype at = text.indexOf(u'/'); at >= 0; at = text.indexOf(u'/', at + 1)) {
        if (at + 1 < text.size() && text.at(at + 1) == u'/' && isDigit(text, at + 2) && isDigit(text, at + 3)) {
            const int m = digits(text, at + 2, 2);
            if (m <= 64)
                wanted.set(std::size_t(m));
        }
    }
    if (wanted.any()) {
        const QStringList& pictures = pictureCodes();
        for (int n = 0; n < pictures.size(); ++n) {
            if (!wanted.test(std::size_t(n)))
                continue;
            text.replace(pictures[n], tags.pictures[n]);
        }
    }

    // 3. Colours. fg, bg and the code length carry over from one code to the next.
    int fg = 0;
    int bg = 0;
    int len = 0;
    bool open = false;
    qsizetype at = 0;
    while ((at = text.indexOf(kColor, at)) >= 0) {
        const qsizetype d = at + 1;  // first character after the colour character
        const bool d0 = isDigit(text, d), d1 = isDigit(text, d + 1), d2 = isDigit(text, d + 2),
                   d3 = isDigit(text, d + 3), d4 = isDigit(text, d + 4);
        const bool c1 = d + 1 < text.size() && text.at(d + 1) == u',';
        const bool c2 = d + 2 < text.size() && text.at(d + 2) == u',';
        if (d0 && c1 && d2 && d3) {
            fg = digits(text, d, 1), bg = digits(text, d + 2, 2), len = 5;
        } else if (d0 && c1 && d2) {
            fg = digits(text, d, 1), bg = digits(text, d + 2, 1), len = 4;
        } else if (d0 && d1 && c2 && d3 && d4) {
            fg = digits(text, d, 2), bg = digits(text, d + 3, 2), len = 6;
        } else if (d0 && d1 && c2 && d3) {
            fg = digits(text, d, 2), bg = digits(text, d + 3, 1), len = 5;
        } else if (d0 && d1) {
            fg = digits(text, d, 2), len = 3;
        } else if (d0) {
            fg = digits(text, d, 1), len = 2;
        }
        QString replacement;
        qsizetype replaced = 1;
        if (d0) {
            if (open)
                replacement = QStringLiteral("</font>");
            replacement += QStringLiteral("<font color='") + ColorName(fg) + QStringLiteral("' size=") +
                           QString::number(settings.FontSize) + QStringLiteral(" ' STYLE='background: ") +
                           ColorName(bg) + QStringLiteral("'>");
            replaced = std::min<qsizetype>(len, text.size() - at);
            open = true;
        } else {
            if (open)
                replacement = QStringLiteral("</font>");
            open = false;
        }
        text.replace(at, replaced, replacement);
        at += 1;
    }

    // 4.-6. Bold, underline, italic.
    const bool bold = toggleTags(text, kBold, QStringLiteral("<b>"), QStringLiteral("</b>"));
    const bool underline = toggleTags(text, kUnderline, QStringLiteral("<u>"), QStringLiteral("</u>"));
    const bool italic = toggleTags(text, kItalic, QStringLiteral("<i>"), QStringLiteral("</i>"));

    // 7. Reset, the codes other clients send, and no other control character.
    ExtraCodes extra(settings.FontSize);
    if (hasControl(text))
        text = extra.apply(text);

    // 8. Close what is still open.
    text += extra.closers();
    if (italic)
        text += QStringLiteral("</i>");
    if (underline)
        text += QStringLiteral("</u>");
    if (bold)
        text += QStringLiteral("</b>");
    if (open)
        text += QStringLiteral("</font>");
    return text;
}

QString plainText(const QString& html)
{
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i + 1);
            if (end >= 0) {
                i = end;
                continue;
            }
        } else if (c == kColor) {
            qsizetype n = 0;
            while (n < 2 && isDigit(html, i + 1 + n))
                ++n;
            if (n > 0 && i + 1 + n < html.size() && html.at(i + 1 + n) == u',' && isDigit(html, i + 2 + n)) {
                n += 2;
                if (isDigit(html, i + 1 + n))
                    ++n;
            }
            i += n;
            continue;
        } else if (c == kHexColor) {
            if (isHexColor(html, i + 1)) {
                i += 6;
                if (i + 1 < html.size() && html.at(i + 1) == u',' && isHexColor(html, i + 2))
                    i += 7;
            }
            continue;
        }
        if (c.unicode() >= 32 || c == u'\t')
            out += c;
    }
    return out;
}

namespace {

// Characters the escaper changes: line breaks go, the rest get a backslash.
bool needsEscape(char16_t u)
{
    switch (u) {
    case u'\n':
    case u'\r':
    case u'\\':
    case u'{':
    case u'}':
    case u';':
    case u'\'':
    case u'"':
    case u'(':
    case u')':
    case u']':
    case u'[':
    case u'#':
        return true;
    default:
        return false;
    }
}

void appendEscaped(QString& out, QStringView input)
{
    // Copied a run at a time: most characters need nothing.
    const QChar* const begin = input.data();
    const QChar* const end = begin + input.size();
    const QChar* run = begin;
    for (const QChar* p = begin; p != end; ++p) {
        const char16_t u = p->unicode();
        if (!needsEscape(u))
            continue;
        out.append(run, p - run);
        run = p + 1;
        if (u != u'\n' && u != u'\r') {
            out += u'\\';
            out += *p;
        }
    }
    out.append(run, end - run);
}

}  // namespace

QString EscapeForRavude(const QString& input)
{
    QString out;
    out.reserve(input.size() + input.size() / 8 + 8);
    appendEscaped(out, input);
    return out;
}

QString roomViewStatement(const QString& html, const RenderSettings& settings, ViewKind kind)
{
    const QString fs = QString::number(settings.FontSize);
    QString text = ReplaceEmoticons(html, settings);
    // Each only when present: most lines hold none, and looking is cheaper than the general search.
    for (const QStringView gone : {QStringView(u"<script>"), QStringView(u"php"), QStringView(u"</ravude>")}) {
        if (findText(text, gone) >= 0)
            text.remove(gone.toString(), Qt::CaseSensitive);
    }
    text = EscapeForRavude(text);
    if (findText(text, u"</font>") >= 0) {
        const QString reopen = kind == ViewKind::Main
                                   ? QStringLiteral("</font><font size=") + fs + QStringLiteral(" fase=arial color=black>")
                                   : QStringLiteral("</font><font size=") + fs + QStringLiteral(" fase=arial>");
        text.replace(QStringLiteral("</font>"), reopen, Qt::CaseSensitive);
    }
    appendFontClosers(text);
    // One buffer for the whole statement instead of a copy per piece.
    QString statement;
    statement.reserve(text.size() + 128);
    statement += QLatin1StringView("document.writeln('<table border=");
    statement += QString::number(settings.SeparateMessages);
    statement += QLatin1StringView(" cellpadding=0 cellspacing=0 width=100%><font size=");
    statement += fs;
    statement += QLatin1StringView(" fase=arial>");
    statement += text;
    statement += QLatin1StringView("</font></font></table>');");
    return statement;
}

QString privateViewStatement(const QString& html, const RenderSettings& settings)
{
    QString text = html;
    appendFontClosers(text);
    text = ReplaceEmoticons(text, settings);
    text += QStringLiteral("<br>");
    text = EscapeForRavude(text);
    return QStringLiteral("document.writeln('") + text + QStringLiteral("');");
}

QString scriptLanguage()
{
    return QStringLiteral("JavaRavude");
}

}  // namespace quibra::display
