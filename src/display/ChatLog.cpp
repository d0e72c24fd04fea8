/*
 * Turns chat HTML into plain log lines and appends them to one file per conversation. logText
 * strips tags, entities, control characters and colour and formatting codes down to a single line.
 * logFileName maps a conversation name to a portable, bounded file name. ChatLog::append stamps
 * each line and buffers it per file path. flush writes the buffers out when a size threshold is
 * reached, when a single-shot timer fires, or on destruction, reporting a write failure once per
 * path.
 */
#include "display/ChatLog.h"

#include "common/OneLine.h"
#include "display/Renderer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringView>

#include <algorithm>

namespace quibra::display {

namespace {

bool isDigitAt(const QString& s, qsizetype i)
{
    return i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9';
}

bool isHexAt(const QString& s, qsizetype i)
{
    if (i >= s.size())
        return false;
    const char16_t u = s.at(i).unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isHexColorAt(const QString& s, qsizetype from)
{
    // Checks the six characters from `from`; any index past the end fails the match, so a
    // truncated colour at the end of the text is not taken as one.
    for (qsizetype i = from; i < from + 6; ++i) {
        if (!isHexAt(s, i))
            return false;
    }
    return true;
}

// Tags after which the view starts a new line or cell: a blank in the log,
// so that words on both sides stay apart.
bool breaksText(QStringView tag)
{
    // A closing tag breaks like its opening one: "/td" is checked as "td".
    if (tag.startsWith(u'/'))
        tag = tag.mid(1);
    qsizetype end = 0;
    // The name is the leading run of letters and digits, so "br/" and "td align=x" are checked as
    // "br" and "td".
    while (end < tag.size() && tag.at(end).isLetterOrNumber())
        ++end;
    const QStringView name = tag.left(end);
    static const char16_t* const names[] = {u"br", u"p", u"tr", u"td", u"th", u"table", u"center", u"div", u"li"};
    for (const char16_t* n : names) {
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Reads the entity at text[at] ('&'): its text, with `length` set, or an
// empty text when it is none we know.
QString entityAt(const QString& text, qsizetype at, qsizetype& length)
{
    const qsizetype semi = text.indexOf(u';', at + 1);
    // The ';' must be at most ten characters past the '&'. A lone '&' in ordinary text therefore
    // does not search the whole line for an entity.
    if (semi < 0 || semi - at > 10)
        return {};
    const QStringView body = QStringView(text).mid(at + 1, semi - at - 1);
    length = semi - at + 1;
    if (body == u"lt")
        return QStringLiteral("<");
    if (body == u"gt")
        return QStringLiteral(">");
    if (body == u"amp")
        return QStringLiteral("&");
    if (body == u"quot")
        return QStringLiteral("\"");
    if (body == u"apos")
        return QStringLiteral("'");
    if (body == u"nbsp")
        return QStringLiteral(" ");
    if (body.startsWith(u'#') && body.size() > 1) {
        bool ok = false;
        // "#x41" is read as hex "41" = 65 and gives "A". "#65" is read in base 10 and gives the
        // same.
        const uint code = body.at(1) == u'x' || body.at(1) == u'X' ? body.mid(2).toUInt(&ok, 16)
                                                                      : body.mid(1).toUInt(&ok, 10);
        // Zero, values above the Unicode range and UTF-16 surrogate values are not characters, so
        // the entity stays as literal text.
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t c = char32_t(code);
            return QString::fromUcs4(&c, 1);
        }
    }
    return {};
}

bool isFormattingCode(char16_t u)
{
    return u == kBold.unicode() || u == kUnderline.unicode() || u == kItalic.unicode() || u == kReset.unicode() ||
           u == kItalicAlt.unicode() || u == kStrike.unicode() || u == kMonospace.unicode();
}

// A character logText copies as it is.
bool isPlain(char16_t u)
{
    // Stops at everything the other branches of logText handle. Formatting and colour codes are
    // below 32, so a run also ends at them.
    return u >= 32 && u != u'<' && u != u'&' && u != 127 && !text::breaksOrReorders(u);
}

bool isReservedDevice(const QString& base)
{
    static const char* const names[] = {"con", "prn", "aux", "nul"};
    for (const char* n : names) {
        // logFileName case-folds first, so only the lower-case names need listing.
        if (base == QLatin1String(n))
            return true;
    }
    // com1..com9 and lpt1..lpt9
    return base.size() == 4 && (base.startsWith(QLatin1String("com")) || base.startsWith(QLatin1String("lpt"))) &&
           base.at(3) >= u'1' && base.at(3) <= u'9';
}

// A cut name is at most 80 bytes, plus '~' and ten hex digits: 91 bytes before ".log", which stays
// under the 100-byte bound.
constexpr qsizetype kMaxNameBytes = 100;
constexpr qsizetype kCutNameBytes = 80;

}  // namespace

QString timePrefix(const QTime& time)
{
    return u'[' + time.toString(QStringLiteral("HH:mm")) + QStringLiteral("] ");
}

QString withTimePrefix(const QString& html, const QString& prefix)
{
    const QString center = QStringLiteral("<center>");
    // The prefix goes inside a leading "<center>", so the stamp stays in the centred block. The
    // tag keeps its original case.
    if (html.startsWith(center, Qt::CaseInsensitive))
        return html.left(center.size()) + prefix + html.mid(center.size());
    return prefix + html;
}

void TimeStamps::refresh()
{
    const qint64 elapsed = clock_.elapsedMs();
    if (valid_ && elapsed < validUntilMs_)
        return;
    const QDateTime now = clock_.now();
    logStamp_ = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    logStampUtf8_ = logStamp_.toUtf8();
    viewPrefix_ = timePrefix(now.time());
    // Good until this second of the wall clock ends.
    validUntilMs_ = elapsed + (1000 - now.time().msec());
    valid_ = true;
}

QString logText(const QString& html)
{
    QString out;
    out.reserve(html.size());
    auto blank = [&out] {
        // Adds no space at the start and never two in a row, so many breaks collapse into one
        // blank.
        if (!out.isEmpty() && !out.endsWith(u' '))
            out += u' ';
    };
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        const char16_t u = c.unicode();
        if (u == u'<') {
            const qsizetype end = html.indexOf(u'>', i + 1);
            if (end >= 0) {
                if (breaksText(QStringView(html).mid(i + 1, end - i - 1)))
                    blank();
                // A tag is dropped whole. A '<' with no '>' after it falls through and is kept as
                // text.
                i = end;
                continue;
            }
            out += c;
        } else if (u == u'&') {
            qsizetype length = 0;
            const QString decoded = entityAt(html, i, length);
            // An unknown or malformed entity keeps its '&' as text; the characters after it are
            // read normally on the next pass.
            if (decoded.isEmpty()) {
                out += c;
                continue;
            }
            i += length - 1;
            // A decoded line break, control character or reordering mark must not slip past the
            // one-line rule, so it becomes a blank.
            if (decoded.size() == 1 && (decoded.at(0).unicode() < 32 || text::breaksOrReorders(decoded.at(0).unicode())))
                blank();
            else
                out += decoded;
        } else if (c == kColor) {
            qsizetype n = 0;
            while (n < 2 && isDigitAt(html, i + 1 + n))
                ++n;
            // For "4,12" after the colour code, n is 1 after the digits, then 3 for the comma and
            // first digit, then 4 for the second. All of it is skipped. A comma with no digit
            // after it stays as text.
            if (n > 0 && html.size() > i + 1 + n && html.at(i + 1 + n) == u',' && isDigitAt(html, i + 2 + n)) {
                n += 2;
                if (isDigitAt(html, i + 1 + n))
                    ++n;
            }
            i += n;
        } else if (c == kHexColor) {
            if (isHexColorAt(html, i + 1)) {
                i += 6;
                // A background colour skips its comma and its six hex digits: seven characters.
                if (i + 1 < html.size() && html.at(i + 1) == u',' && isHexColorAt(html, i + 2))
                    i += 7;
            }
        } else if (isFormattingCode(u)) {
            continue;
        } else if (u < 32 || u == 127 || text::breaksOrReorders(u)) {
            // CR, LF, tabs and the rest: the line stays one line.
            blank();
        } else {
            // Plain text comes in runs: copied a run at a time.
            qsizetype end = i + 1;
            while (end < html.size() && isPlain(html.at(end).unicode()))
                ++end;
            out += QStringView(html).mid(i, end - i);
            i = end - 1;
        }
    }
    return std::move(out).trimmed();
}

QString logFileName(const QString& name)
{
    const QString folded = name.toCaseFolded();
    QString s = folded;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // Path separators and the characters Windows forbids in file names are replaced, as are
        // controls and reordering marks.
        if (u < 32 || u == 127 || text::breaksOrReorders(u) || QStringView(u"/\\<>:\"|?*").contains(c))
            c = u'_';
    }
    // No hidden files, no "." or "..", nothing a path could climb with.
    for (qsizetype i = 0; i < s.size() && s.at(i) == u'.'; ++i)
        s[i] = u'_';
    // Leading dots are already gone, so any ".." left is inside the name and is broken up.
    s.replace(QStringLiteral(".."), QStringLiteral("._"));
    // Names ending in a dot or a blank are not kept as given everywhere.
    for (qsizetype i = s.size() - 1; i >= 0 && (s.at(i) == u'.' || s.at(i) == u' '); --i)
        s[i] = u'_';
    if (s.isEmpty())
        s = QStringLiteral("_");
    // Only the part before the first dot counts: "con.txt" becomes "_con.txt" and "com1" becomes
    // "_com1".
    if (isReservedDevice(s.section(u'.', 0, 0).trimmed()))
        s.prepend(u'_');
    if (s.toUtf8().size() > kMaxNameBytes) {
        QString cut;
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < s.size();) {
            // A surrogate pair is measured and copied whole, so the cut never splits a character.
            const qsizetype width = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
            const qsizetype more = QStringView(s).mid(i, width).toUtf8().size();
            if (bytes + more > kCutNameBytes)
                break;
            cut += QStringView(s).mid(i, width);
            bytes += more;
            i += width;
        }
        // The hash of the whole folded name keeps apart long names that share their first 80
        // bytes.
        const QByteArray digest = QCryptographicHash::hash(folded.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
        s = cut + u'~' + QString::fromLatin1(digest);
    }
    return s;
}

ChatLog::ChatLog(platform::Clock& clock, QString folder, QObject* parent)
    : QObject(parent), stamps_(clock), folder_(std::move(folder)), timer_(clock.createTimer())
{
    // Single-shot: append re-arms it only while lines are waiting.
    timer_->setSingleShot(true);
    connect(timer_.get(), &platform::Timer::timeout, this, &ChatLog::flush);
}

ChatLog::~ChatLog()
{
    // Whoever would hear of a failure may be gone already at the end.
    blockSignals(true);
    // Writes any buffered lines before the object goes away.
    flush();
}

QString ChatLog::pathFor(const QString& name) const
{
    return QDir(folder_).filePath(logFileName(name) + QStringLiteral(".log"));
}

void ChatLog::append(const QString& name, const QString& html)
{
    const QString text = logText(html);
    if (text.isEmpty())
        return;
    // Caches the path of the last name, so a run of lines to one conversation computes logFileName
    // once.
    if (name != lastName_ || lastPath_.isEmpty()) {
        lastName_ = name;
        lastPath_ = pathFor(name);
    }
    const QByteArray& stamp = stamps_.logStampUtf8();
    const QByteArray body = text.toUtf8();
    // Lines are grouped per file, in the order each file first received a line.
    auto it = std::find_if(pending_.begin(), pending_.end(), [this](const Pending& p) { return p.path == lastPath_; });
    if (it == pending_.end())
        it = pending_.insert(pending_.end(), Pending{lastPath_, {}});
    const qsizetype before = it->bytes.size();
    it->bytes += stamp;
    it->bytes += ' ';
    it->bytes += body;
    it->bytes += '\n';
    pendingBytes_ += it->bytes.size() - before;
    // A burst of text is written as soon as it reaches kFlushBytes, without waiting for the timer.
    if (pendingBytes_ >= kFlushBytes) {
        flush();
        return;
    }
    // Starting the timer only when it is idle counts the delay from the oldest waiting line, so
    // steady traffic cannot keep postponing the write.
    if (!timer_->isActive())
        timer_->start(kFlushDelayMs);
}

void ChatLog::flush()
{
    timer_->stop();
    if (pending_.empty())
        return;
    std::vector<Pending> pending;
    // The buffers are taken before writing. Lines appended during the writes start a fresh batch,
    // and pendingBytes_ restarts from zero.
    pending.swap(pending_);
    pendingBytes_ = 0;
    if (!QDir().mkpath(folder_)) {
        for (const Pending& p : pending) {
            if (!told_.contains(p.path)) {
                told_.insert(p.path);
                // Each path in told_ is reported only once, so repeated failures do not flood the
                // listener.
                emit writeFailed(p.path, QStringLiteral("no se pudo crear la carpeta ") + folder_);
            }
        }
        return;
    }
    for (const Pending& p : pending) {
        QFile file(p.path);
        // Success needs the open, a complete write and the flush, so a short write also counts as
        // a failure.
        const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(p.bytes) == p.bytes.size() &&
                        file.flush();
        // The reason is read before close, which could replace it.
        const QString reason = file.errorString();
        file.close();
        if (!ok && !told_.contains(p.path)) {
            told_.insert(p.path);
            emit writeFailed(p.path, reason);
        }
    }
}

}  // namespace quibra::display
