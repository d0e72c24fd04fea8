#include "compose/LineSplitter.h"

#include "display/EmoticonCodes.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quibra::compose {

namespace {

constexpr int kMaxLineBytes = 512;  // with CR LF
constexpr char16_t kBold = 2, kColor = 3, kHexColor = 4, kReset = 15, kMonospace = 17, kItalic = 22,
                   kItalicStandard = 29, kStrike = 30, kUnderline = 31;

bool isDigit(const QString& s, qsizetype i)
{
    return i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9';
}

bool isHex(const QString& s, qsizetype i)
{
    return i < s.size() && std::isxdigit(static_cast<unsigned char>(s.at(i).toLatin1())) && s.at(i).unicode() < 128;
}

// Length of the colour code starting at `at` (the colour character and its numbers).
qsizetype colorCodeLength(const QString& s, qsizetype at)
{
    qsizetype i = at + 1;
    if (!isDigit(s, i))
        return 1;
    i += isDigit(s, i + 1) ? 2 : 1;
    if (i < s.size() && s.at(i) == u',' && isDigit(s, i + 1))
        i += isDigit(s, i + 2) ? 3 : 2;
    return i - at;
}

// Length of the hex colour code starting at `at`: 0x04 RRGGBB [,RRGGBB].
qsizetype hexCodeLength(const QString& s, qsizetype at)
{
    auto sixHex = [&](qsizetype from) {
        for (qsizetype k = 0; k < 6; ++k) {
            if (!isHex(s, from + k))
                return false;
        }
        return true;
    };
    if (!sixHex(at + 1))
        return 1;
    if (at + 7 < s.size() && s.at(at + 7) == u',' && sixHex(at + 8))
        return 14;
    return 7;
}

bool matchesCi(const QString& s, qsizetype at, const QString& code)
{
    if (at + code.size() > s.size())
        return false;
    for (qsizetype k = 0; k < code.size(); ++k) {
        char16_t a = s.at(at + k).unicode(), b = code.at(k).unicode();
        if (a >= u'A' && a <= u'Z')
            a += 32;
        if (b >= u'A' && b <= u'Z')
            b += 32;
        if (a != b)
            return false;
    }
    return true;
}

// Where a piece may not end: inside a character, a code or an emoticon.
std::vector<bool> cutPoints(const QString& text)
{
    std::vector<bool> allowed(size_t(text.size()) + 1, true);
    auto protect = [&](qsizetype start, qsizetype length) {
        for (qsizetype k = start + 1; k < start + length && k <= text.size(); ++k)
            allowed[size_t(k)] = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (text.at(i).isLowSurrogate())
            allowed[size_t(i)] = false;
        if (c == kColor)
            protect(i, colorCodeLength(text, i));
        else if (c == kHexColor)
            protect(i, hexCodeLength(text, i));
    }
    auto protectCodes = [&](const QStringList& codes) {
        for (const QString& code : codes) {
            for (qsizetype i = 0; i + code.size() <= text.size(); ++i) {
                if (matchesCi(text, i, code))
                    protect(i, code.size());
            }
        }
    };
    protectCodes(display::emoticonCodes());
    protectCodes(display::pictureCodes());
    return allowed;
}

// The colours and styles in force at some point of a text, as the codes that bring them back.
class FormatState {
public:
    void feed(const QString& text, qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = text.at(i).unicode();
            switch (c) {
            case kReset:
                *this = FormatState();
                reset_ = true;
                break;
            case kColor: {
                const qsizetype n = colorCodeLength(text, i);
                if (n == 1) {
                    fg_.clear();
                    colorEnded_ = true;
                } else {
                    const QString code = text.mid(i + 1, n - 1);
                    const qsizetype comma = code.indexOf(u',');
                    fg_ = code.left(comma < 0 ? code.size() : comma);
                    if (comma >= 0)
                        bg_ = code.mid(comma + 1);
                    colorEnded_ = false;
                }
                i += n - 1;
                break;
            }
            case kHexColor: {
                const qsizetype n = hexCodeLength(text, i);
                hex_ = n == 1 ? QString() : text.mid(i, n);
                hexEnded_ = n == 1;
                i += n - 1;
                break;
            }
            case kBold: case kUnderline: case kItalic: case kItalicStandard: case kStrike: case kMonospace:
                toggles_ ^= 1u << (c & 31);
                break;
            default:
                break;
            }
        }
    }

    // The codes that restore this state at the start of a piece that begins with `next`.
    QString replay(QChar next) const
    {
        QString out;
        if (reset_)
            out += QChar(kReset);
        if (!fg_.isEmpty()) {
            // Two digits each, so that a digit of the text cannot join the number.
            out += QChar(kColor) + fg_.rightJustified(2, u'0');
            if (!bg_.isEmpty())
                out += u',' + bg_.rightJustified(2, u'0');
        } else if (colorEnded_) {
            out += QChar(kColor);
        }
        if (!hex_.isEmpty())
            out += hex_;
        else if (hexEnded_)
            out += QChar(kHexColor);
        // A code at the very end could take the piece's first characters as
        // its numbers: two bold codes keep them apart and change nothing.
        const bool hexLast = !hex_.isEmpty() || hexEnded_;
        const bool colorLast = !hexLast && (!fg_.isEmpty() || colorEnded_);
        const bool digitOrComma = next.isDigit() || next == u',';
        const bool hexDigit = next.unicode() < 128 && std::isxdigit(static_cast<unsigned char>(next.toLatin1()));
        const bool couldJoin = (colorLast && digitOrComma) || (hexLast && (digitOrComma || hexDigit));
        for (char16_t c : {kBold, kUnderline, kItalic, kItalicStandard, kStrike, kMonospace}) {
            if (toggles_ & (1u << (c & 31)))
                out += QChar(c);
        }
        if (toggles_ == 0 && couldJoin)
            out += QString(2, QChar(kBold));
        return out;
    }

private:
    bool reset_ = false;
    QString fg_, bg_, hex_;
    bool colorEnded_ = false, hexEnded_ = false;
    quint32 toggles_ = 0;
};

int utf8Bytes(QChar c, QChar next)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (c.isHighSurrogate() && next.isLowSurrogate())
        return 4;
    if (c.isLowSurrogate())
        return 0;  // counted with its high half
    return 3;
}

}  // namespace

qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Unpaired halves become a three-byte replacement; pairs make four.
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : (QChar(u).isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) ? 1 : 3;
    }
    return n;
}

int messageTextBudget(QStringView head, QStringView tail, QStringView nick, QStringView userHost)
{
    const qsizetype prefix = 1 + utf8Length(nick) + 1 +
                             (userHost.isEmpty() ? kUnknownUserHostLength : utf8Length(userHost)) + 1;
    return int(kMaxLineBytes - 2 - utf8Length(head) - utf8Length(tail) - prefix);
}

QStringList splitMessageText(const QString& text, int budgetBytes)
{
    const int budget = std::max(budgetBytes, kMinimumPieceBytes);
    if (utf8Length(text) <= budget)
        return {text};
    const std::vector<bool> allowed = cutPoints(text);
    QStringList pieces;
    FormatState state;
    QString carried;  // codes that open the current piece
    qsizetype start = 0;
    while (start < text.size()) {
        const int room = budget - int(utf8Length(carried));
        // The longest run from `start` that fits.
        qsizetype end = start;
        int used = 0;
        while (end < text.size()) {
            const int bytes = utf8Bytes(text.at(end), end + 1 < text.size() ? text.at(end + 1) : QChar());
            if (used + bytes > room)
                break;
            used += bytes;
            ++end;
        }
        if (end < text.size()) {
            // Prefer the end of a word (unless that wastes more than half the
            // line), then any place that cuts nothing apart.
            qsizetype cut = 0;
            for (qsizetype k = end; k > start + (end - start) / 2; --k) {
                if (allowed[size_t(k)] && text.at(k - 1) == u' ') {
                    cut = k;
                    break;
                }
            }
            if (cut == 0) {
                for (qsizetype k = end; k > start; --k) {
                    if (allowed[size_t(k)]) {
                        cut = k;
                        break;
                    }
                }
            }
            end = cut > start ? cut : std::max(end, start + 1);
        }
        pieces.append(carried + text.mid(start, end - start));
        state.feed(text, start, end);
        start = end;
        if (start < text.size())
            carried = state.replay(text.at(start));
    }
    return pieces;
}

}  // namespace quibra::compose
