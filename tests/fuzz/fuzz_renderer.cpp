// Any text through the renderer: the statement must stay one writeln of one
// literal, and the view must read back exactly what the renderer meant. The
// view's tokenizer then rebuilds the fragment (and the raw text, as if a
// writer had sent it): what it hands Qt's reader must be well formed and hold
// only allow-listed tags and attributes, whatever it was given.
#include "common/OneLine.h"
#include "display/Renderer.h"
#include "display/WritelnStatement.h"
#include "platform/qt/ChatMarkup.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

using quibra::platform::qt::ChatMarkup;

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAlnum(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

// Length of the character reference at s[at] ('&') that may stand in the
// output: the escapes, the image placeholder's, or a name Qt resolves.
qsizetype referenceLength(QStringView s, qsizetype at)
{
    for (QLatin1StringView r : {QLatin1StringView("&amp;"), QLatin1StringView("&lt;"), QLatin1StringView("&gt;"),
                                QLatin1StringView("&quot;"), QLatin1StringView("&#xfffc;")}) {
        if (s.sliced(at).startsWith(r))
            return r.size();
    }
    qsizetype i = at + 1;
    if (i >= s.size() || !isLetter(s[i]))
        return 0;
    while (i < s.size() && isAlnum(s[i]))
        ++i;
    return i < s.size() && s[i] == u';' ? i + 1 - at : 0;
}

bool allowedAttribute(QStringView tag, QStringView name)
{
    static const QStringList font{"color", "size", "face", "style"};
    static const QStringList table{"border", "width", "cellpadding", "cellspacing", "bordercolor", "background"};
    static const QStringList anchor{"href", "name"};
    if (tag == u"font")
        return font.contains(name);
    if (tag == u"table" || tag == u"tr" || tag == u"td")
        return table.contains(name);
    if (tag == u"a")
        return anchor.contains(name);
    return false;
}

// Returns the position after the tag at s[at], or -1 when it is not a
// well-formed, allow-listed one: <name( attr="value")*> or </name>, names in
// lower case, every value double-quoted with no quote, angle bracket or bare
// ampersand inside.
qsizetype checkTag(QStringView s, qsizetype at)
{
    static const QStringList tags{"font", "b", "u", "i", "s", "tt", "center", "br", "table", "tr", "td", "a"};
    qsizetype i = at + 1;
    const bool end = i < s.size() && s[i] == u'/';
    if (end)
        ++i;
    const qsizetype nameFrom = i;
    while (i < s.size() && s[i] >= u'a' && s[i] <= u'z')
        ++i;
    const QStringView name = s.sliced(nameFrom, i - nameFrom);
    if (!tags.contains(name) || i >= s.size())
        return -1;
    if (end)
        return s[i] == u'>' ? i + 1 : -1;
    while (i < s.size() && s[i] == u' ') {
        const qsizetype attributeFrom = ++i;
        while (i < s.size() && s[i] >= u'a' && s[i] <= u'z')
            ++i;
        if (!allowedAttribute(name, s.sliced(attributeFrom, i - attributeFrom)))
            return -1;
        if (s.sliced(i).size() < 2 || s[i] != u'=' || s[i + 1] != u'"')
            return -1;
        for (i += 2; i < s.size() && s[i] != u'"'; ++i) {
            if (s[i] == u'<' || s[i] == u'>')
                return -1;
            if (s[i] == u'&') {
                const qsizetype n = referenceLength(s, i);
                if (n == 0)
                    return -1;
                i += n - 1;
            }
        }
        if (i >= s.size())
            return -1;
        ++i;
    }
    return i < s.size() && s[i] == u'>' ? i + 1 : -1;
}

void checkMarkup(const ChatMarkup& markup)
{
    const QString& s = markup.html;
    if (markup.images.size() > std::size_t(quibra::platform::qt::kMaxImagesPerMessage))
        std::abort();  // a message draws a bounded number of images
    if (s.count(QLatin1StringView("<a name=\"quibra-image\">&#xfffc;</a>")) != qsizetype(markup.images.size()))
        std::abort();  // one placeholder per image, and no other anchor of that name
    if (markup.frame < 0 || markup.frame > quibra::platform::qt::kMaxFrame)
        std::abort();
    for (const auto& image : markup.images) {
        if (image.width < 0 || image.width > 512 || image.height < 0 || image.height > 512 ||
            (!image.src.isEmpty() && !quibra::platform::qt::isImageAddress(image.src)))
            std::abort();
    }
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'<') {
            const qsizetype next = checkTag(s, i);
            if (next < 0)
                std::abort();  // not a well-formed allowed tag
            i = next;
        } else if (c == u'>') {
            std::abort();  // a bare bracket in the text
        } else if (c == u'&') {
            const qsizetype n = referenceLength(s, i);
            if (n == 0)
                std::abort();  // an ampersand that is not a reference
            i += n;
        } else {
            const char16_t u = c.unicode();
            if (quibra::text::breaksOrReorders(u) || u == 0xFDD0 || u == 0xFDD1 ||
                ((u < 32 || (u >= 0x7F && u <= 0x9F)) && u != u'\t' && u != u'\n' && u != u'\r'))
                std::abort();  // would start a line, reorder text or draw a box
            ++i;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quibra::display;
    using namespace quibra::platform::qt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    RenderSettings settings;
    for (const QString& statement : {roomViewStatement(text, settings, ViewKind::Main),
                                     roomViewStatement(text, settings, ViewKind::Room),
                                     privateViewStatement(text, settings)}) {
        const std::optional<QString> fragment = decodeWritelnStatement(statement);
        if (!fragment)
            std::abort();  // the renderer wrote something the view refuses
        for (QChar c : *fragment) {
            if (c.unicode() < 32 && c != u'\t')
                std::abort();  // a control character would be drawn as a box
        }
        checkMarkup(messageMarkup(*fragment));
    }
    checkMarkup(messageMarkup(text));
    checkMarkup(documentMarkup(text));
    QString plain = text;
    plain.remove(u'\r');
    plain.remove(u'\n');
    const std::optional<QString> back =
        decodeWritelnStatement(QStringLiteral("document.writeln('") + EscapeForRavude(text) + QStringLiteral("');"));
    if (!back || *back != plain)
        std::abort();  // escaping and decoding must be inverses
    return 0;
}
