#include "platform/qt/QtHtmlView.h"

#include "display/WritelnStatement.h"
#include "platform/qt/ImageStore.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

namespace quibra::platform::qt {

// ---------------------------------------------------------------------------
// CompactSource

namespace {

// Big enough for zlib to find the repetition between messages, small enough
// that sealing one costs about a millisecond.
constexpr qsizetype kChunkChars = 64 * 1024;
constexpr int kCompressionLevel = 4;

}  // namespace

void CompactSource::assign(const QString& text)
{
    chunks_.clear();
    tail_ = text;
    size_ = text.size();
    if (tail_.size() >= kChunkChars)
        sealTail();
}

void CompactSource::append(QStringView text)
{
    tail_ += text;
    size_ += text.size();
    if (tail_.size() >= kChunkChars)
        sealTail();
}

void CompactSource::sealTail()
{
    // Chat text is nearly all ASCII: as UTF-8 it is half the bytes to
    // compress. Text that is not valid UTF-16 (a lone surrogate) keeps its
    // raw units, so everything comes back exactly.
    Chunk chunk;
    chunk.utf8 = tail_.isValidUtf16();
    if (chunk.utf8) {
        const QByteArray bytes = tail_.toUtf8();
        chunk.data = qCompress(bytes, kCompressionLevel);
    } else {
        chunk.data = qCompress(reinterpret_cast<const uchar*>(tail_.constData()),
                               qsizetype(tail_.size() * sizeof(QChar)), kCompressionLevel);
    }
    chunk.data.squeeze();  // qCompress leaves room for the worst case
    chunks_.push_back(std::move(chunk));
    tail_.resize(0);  // keeps its buffer for the next chunk
}

QString CompactSource::text() const
{
    QString all;
    all.reserve(size_);
    for (const Chunk& chunk : chunks_) {
        const QByteArray raw = qUncompress(chunk.data);
        if (chunk.utf8)
            all += QString::fromUtf8(raw);
        else
            all += QStringView(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / qsizetype(sizeof(QChar)));
    }
    all += tail_;
    return all;
}

qsizetype CompactSource::memoryBytes() const
{
    qsizetype bytes = tail_.capacity() * qsizetype(sizeof(QChar));
    for (const Chunk& chunk : chunks_)
        bytes += chunk.data.capacity();
    return bytes;
}

// ---------------------------------------------------------------------------
// What a fragment looks like on screen

namespace {

// Block property: width of the frame drawn around a message block.
constexpr int kFrameProperty = QTextFormat::UserProperty + 1;
constexpr int kMaxFrame = 20;
// Anchors standing in for images until the block is drawn (see drawPending).
// One name for all: Qt hashes every anchor-name list alike, so distinct
// names would make each format lookup walk all the earlier ones.
const QString kImageAnchor = QStringLiteral("quibra-image");

using Attributes = QList<std::pair<QString, QString>>;

QString attribute(const Attributes& attributes, QStringView name)
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return {};
}

QString decodeEntities(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(value);
    while (it.hasNext()) {
        const auto m = it.next();
        out += value.sliced(last, m.capturedStart() - last);
        const QStringView name = m.capturedView(1);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name == u"apos")
            out += u'\'';
        else {
            const bool hex = name.size() > 1 && name[1] == u'x';
            const char32_t code = name.sliced(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
            out += (code > 0 && code <= 0x10FFFF) ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter);
        }
        last = m.capturedEnd();
    }
    out += value.sliced(last);
    return out;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the attributes of a start tag from `at` (just after its name) to its
// '>'. Returns the position after the '>', or -1 when the tag never closes.
qsizetype readAttributes(QStringView html, qsizetype at, Attributes& attributes)
{
    const qsizetype n = html.size();
    for (;;) {
        while (at < n && (isSpace(html[at]) || html[at] == u'/'))
            ++at;
        if (at >= n)
            return -1;
        if (html[at] == u'>')
            return at + 1;
        const qsizetype nameStart = at;
        while (at < n && !isSpace(html[at]) && html[at] != u'=' && html[at] != u'>')
            ++at;
        const QString name = html.sliced(nameStart, at - nameStart).toString().toLower();
        while (at < n && isSpace(html[at]))
            ++at;
        QString value;
        if (at < n && html[at] == u'=') {
            ++at;
            while (at < n && isSpace(html[at]))
                ++at;
            if (at < n && (html[at] == u'\'' || html[at] == u'"')) {
                const QChar quote = html[at];
                const qsizetype end = html.indexOf(quote, at + 1);
                if (end < 0)
                    return -1;
                value = decodeEntities(html.sliced(at + 1, end - at - 1));
                at = end + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < n && !isSpace(html[at]) && html[at] != u'>')
                    ++at;
                value = decodeEntities(html.sliced(valueStart, at - valueStart));
            }
        }
        attributes.append({name, value});
    }
}

// Whether html[at] starts the tag `name` (letter case ignored).
bool startsTag(QStringView html, qsizetype at, QLatin1StringView name)
{
    if (at + 1 + name.size() > html.size() || html[at] != u'<')
        return false;
    if (html.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + 1 + name.size();
    return after == html.size() || isSpace(html[after]) || html[after] == u'>' || html[after] == u'/';
}

QTextImageFormat imageFormat(const Attributes& attributes)
{
    QTextImageFormat format;
    format.setName(attribute(attributes, u"src"));
    bool ok = false;
    const int width = attribute(attributes, u"width").toInt(&ok);
    if (ok && width > 0)
        format.setWidth(width);
    const int height = attribute(attributes, u"height").toInt(&ok);
    if (ok && height > 0)
        format.setHeight(height);
    return format;
}

struct Drawing {
    QString html;  // what is parsed for the screen
    int frame = 0;  // width of the frame around the block
};

// Qt's HTML import turns every <img> into a text frame object, and each of
// those makes every later layout of the document slower, so a long chat with
// emoticons would get slower with every message. Images are therefore drawn
// as plain inline objects: the tag becomes a marked placeholder here and the
// placeholder is given the image's format once the block is in.
// More images than a 512-byte line of emoticons can hold; past that a
// message's images are left out, so one hostile line cannot hold the window
// for half a second.
constexpr int kMaxImagesPerMessage = 256;

QString replaceImages(QStringView html, std::vector<QTextImageFormat>& images)
{
    QString out;
    qsizetype last = 0;
    qsizetype at = 0;
    int count = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (!startsTag(html, at, QLatin1StringView("img"))) {
            ++at;
            continue;
        }
        Attributes attributes;
        const qsizetype end = readAttributes(html, at + 4, attributes);
        if (end < 0)
            break;
        out += html.sliced(last, at - last);
        if (++count <= kMaxImagesPerMessage) {
            out += QStringLiteral("<a name=\"") + kImageAnchor + QStringLiteral("\">&#xfffc;</a>");
            images.push_back(imageFormat(attributes));
        }
        last = at = end;
    }
    if (last == 0)
        return html.toString();
    out += html.sliced(last);
    return out;
}

// Every message arrives as a table without cells (which Qt would drop,
// running the messages together) or, in private views, ending in a line
// break. Each is drawn as a block of its own; the table's border becomes a
// frame painted around the block.
Drawing drawingOf(const QString& fragment, std::vector<QTextImageFormat>& images)
{
    static const QRegularExpression closing(QStringLiteral("</table\\s*>\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cells(QStringLiteral("^\\s*<(tr|td|th|tbody|thead|caption)[\\s>]"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringView text(fragment);
    Drawing drawing;
    QStringView inner = text;
    if (startsTag(text, 0, QLatin1StringView("table"))) {
        Attributes attributes;
        const qsizetype open = readAttributes(text, 6, attributes);
        const auto close = closing.match(text);
        if (open > 0 && close.hasMatch() && close.capturedStart() >= open &&
            !cells.match(text.sliced(open, close.capturedStart() - open)).hasMatch()) {
            inner = text.sliced(open, close.capturedStart() - open);
            drawing.frame = std::clamp(attribute(attributes, u"border").toInt(), 0, kMaxFrame);
        }
    } else if (const auto br = lineBreak.match(text); br.hasMatch()) {
        inner = text.first(br.capturedStart());
    }
    drawing.html = replaceImages(inner, images);
    return drawing;
}

QPixmap blankPixmap()
{
    static const QPixmap blank = [] {
        QPixmap p(1, 1);
        p.fill(Qt::transparent);
        return p;
    }();
    return blank;
}

// ---------------------------------------------------------------------------
// The browser

class ChatBrowser final : public QTextBrowser {
public:
    ChatBrowser(QWidget* parent, ImageStore* images) : QTextBrowser(parent), images_(images) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Whatever is returned must not be empty: the document would then
        // read a local file of that name itself, and the image painter would
        // try to load the name as a file. So "nothing" is a blank pixel.
        if (type == QTextDocument::ImageResource) {
            QPixmap pixmap;
            if (images_)
                pixmap = images_->pixmap(name);
            return pixmap.isNull() ? blankPixmap() : pixmap;
        }
        return QByteArray("");
    }

    bool hasFrames = false;  // some block since the last set wants a frame

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTextBrowser::paintEvent(event);
        if (hasFrames)
            paintFrames();
    }

private:
    void paintFrames()
    {
        QTextDocument* doc = document();
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        const int dx = horizontalScrollBar()->value();
        const int dy = verticalScrollBar()->value();
        // First block reaching into the view: blocks lie top to bottom.
        int lo = 0;
        int hi = doc->blockCount() - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (layout->blockBoundingRect(doc->findBlockByNumber(mid)).bottom() + kMaxFrame < dy)
                lo = mid + 1;
            else
                hi = mid;
        }
        QPainter painter(viewport());
        const QColor colour = palette().color(QPalette::Mid);
        for (QTextBlock block = doc->findBlockByNumber(lo); block.isValid(); block = block.next()) {
            const QRectF r = layout->blockBoundingRect(block).translated(-dx, -dy);
            if (r.top() > viewport()->height())
                break;
            const int w = block.blockFormat().intProperty(kFrameProperty);
            if (w <= 0)
                continue;
            const QRect box = r.toAlignedRect().adjusted(-w, -w, w, w);
            painter.fillRect(QRect(box.left(), box.top(), box.width(), w), colour);
            painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), colour);
            painter.fillRect(QRect(box.left(), box.top(), w, box.height()), colour);
            painter.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), colour);
        }
    }

    QPointer<ImageStore> images_;
};

}  // namespace

// ---------------------------------------------------------------------------
// QtHtmlView

QtHtmlView::QtHtmlView(QWidget* parentWidget, ImageStore* images, std::function<void(const QUrl&)> openLink)
    : browser_(new ChatBrowser(parentWidget, images)), images_(images), openLink_(std::move(openLink))
{
    browser_->setObjectName(QStringLiteral("chatView"));
    browser_->setReadOnly(true);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setUndoRedoEnabled(false);  // a view: an undo history would hold every message

    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        if (openLink_ && url.isValid() && (scheme == u"http" || scheme == u"https"))
            openLink_(url);
    });

    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(0);
    connect(&flushTimer_, &QTimer::timeout, this, &QtHtmlView::flush);

    if (images) {
        connect(images, &ImageStore::imageReady, this, [this](const QUrl& url) {
            loadedImages_.insert(url);
            scheduleFlush();
        });
        connect(images, &ImageStore::frameChanged, this, [this](const QUrl& url) {
            if (!browser_ || !images_)
                return;
            browser_->document()->addResource(QTextDocument::ImageResource, url, images_->pixmap(url));
            browser_->viewport()->update();
        });
    }
}

QtHtmlView::~QtHtmlView()
{
    delete browser_.data();
}

QWidget* QtHtmlView::widget() const
{
    return browser_;
}

void QtHtmlView::setMaxBlocks(int blocks)
{
    maxBlocks_ = blocks;
    if (!browser_ || !pending_.empty())
        return;  // the next flush trims
    QScrollBar* bar = browser_->verticalScrollBar();
    const int readerAt = bar->value();
    if (const qreal removed = trimScreen(); removed > 0)
        bar->setValue(std::max(0, readerAt - qRound(removed)));
}

void QtHtmlView::setDocumentHtml(const QString& html)
{
    source_.assign(html);
    pending_.clear();
    clearBeforeDrawing_ = false;
    if (!browser_)
        return;
    static_cast<ChatBrowser*>(browser_.data())->hasFrames = false;
    browser_->setHtml(html);
    trimScreen();
}

QString QtHtmlView::documentHtml() const
{
    return source_.text();
}

bool QtHtmlView::execScript(const QString& statement, const QString& language)
{
    if (language != QLatin1StringView("JavaRavude"))
        return false;
    const std::optional<QString> fragment = display::decodeWritelnStatement(statement);
    if (!fragment)
        return false;
    source_.append(*fragment);
    source_.append(u"\n");
    pending_.push_back(*fragment);
    // Only what the screen keeps is worth drawing.
    if (maxBlocks_ > 0 && qsizetype(pending_.size()) > maxBlocks_) {
        pending_.pop_front();
        clearBeforeDrawing_ = true;
    }
    scheduleFlush();
    return true;
}

void QtHtmlView::scrollTo(int x, int y)
{
    if (!pending_.empty()) {
        pendingScroll_ = QPoint(x, y);  // after the appends are laid out
        return;
    }
    applyScroll(QPoint(x, y));
}

void QtHtmlView::scheduleFlush()
{
    if (flushTimer_.isActive())
        return;
    // Quiet chat draws at once; a flood is drawn a few times a second, so
    // the connection keeps most of the time for reading.
    const qint64 sinceLast = sinceFlush_.isValid() ? sinceFlush_.elapsed() : minFlushGapMs_;
    flushTimer_.start(int(std::max<qint64>(0, minFlushGapMs_ - sinceLast)));
}

void QtHtmlView::flush()
{
    flushTimer_.stop();
    if (flushing_ || !browser_)
        return;
    sinceFlush_.start();
    flushing_ = true;
    if (!loadedImages_.isEmpty())
        reloadImages();
    if (!pending_.empty())
        drawPending();
    if (!pending_.empty())
        scheduleFlush();
    if (pendingScroll_) {
        const QPoint to = *pendingScroll_;
        pendingScroll_.reset();
        applyScroll(to);
    }
    flushing_ = false;
}

void QtHtmlView::drawPending()
{
    auto* browser = static_cast<ChatBrowser*>(browser_.data());
    QTextDocument* doc = browser->document();
    QScrollBar* bar = browser->verticalScrollBar();

    // Where the reader is, to keep the same text in view when the top goes.
    const int readerAt = bar->value();
    qreal removedHeight = 0;

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (clearBeforeDrawing_) {
        // Everything on screen would be trimmed anyway.
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        removedHeight = readerAt;
        clearBeforeDrawing_ = false;
    }
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    std::vector<QTextImageFormat> images;
    // Draw for a bounded time per turn: in a flood the window keeps
    // answering and the connection keeps reading; the rest follows next turn.
    QElapsedTimer budget;
    budget.start();
    while (!pending_.empty() &&
           (drawBudgetMs_ <= 0 || budget.elapsed() < drawBudgetMs_ || cursor.position() == start)) {
        const QString fragment = std::move(pending_.front());
        pending_.pop_front();
        const Drawing drawing = drawingOf(fragment, images);
        if (!doc->isEmpty())
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const int messageStart = cursor.position();
        cursor.insertHtml(drawing.html);
        if (drawing.frame > 0) {
            // Set after the import, which gives the first block a format of its own.
            QTextBlockFormat framed;
            framed.setProperty(kFrameProperty, drawing.frame);
            framed.setTopMargin(drawing.frame);
            framed.setBottomMargin(drawing.frame);
            framed.setLeftMargin(drawing.frame);
            framed.setRightMargin(drawing.frame);
            QTextCursor message(doc);
            message.setPosition(messageStart);
            message.setPosition(cursor.position(), QTextCursor::KeepAnchor);
            message.mergeBlockFormat(framed);
            browser->hasFrames = true;
        }
    }

    if (!images.empty()) {
        // The placeholders come in the order of their tags; give each its
        // image, keeping the text format around it. Positions first: changing
        // formats while walking the fragments would move them underneath.
        std::vector<std::pair<int, QTextCharFormat>> spots;
        for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment part = it.fragment();
                if (!part.charFormat().anchorNames().contains(kImageAnchor))
                    continue;
                for (int i = 0; i < part.length(); ++i)
                    spots.emplace_back(part.position() + i, part.charFormat());
            }
        }
        QTextCursor at(doc);
        for (std::size_t i = 0; i < spots.size() && i < images.size(); ++i) {
            QTextCharFormat format = spots[i].second;
            format.clearProperty(QTextFormat::AnchorName);
            if (format.anchorHref().isEmpty())
                format.clearProperty(QTextFormat::IsAnchor);
            format.merge(images[i]);
            at.setPosition(spots[i].first);
            at.setPosition(spots[i].first + 1, QTextCursor::KeepAnchor);
            at.setCharFormat(format);
        }
    }
    cursor.endEditBlock();

    removedHeight += trimScreen();
    if (removedHeight > 0 && !pendingScroll_)
        bar->setValue(std::max(0, readerAt - qRound(removedHeight)));
}

qreal QtHtmlView::trimScreen()
{
    if (!browser_ || maxBlocks_ <= 0)
        return 0;
    QTextDocument* doc = browser_->document();
    const int count = doc->blockCount();
    if (count <= maxBlocks_)
        return 0;
    // Trimming costs a pass over the whole document, so take off a tenth at a
    // time instead of a block per message.
    const int keep = maxBlocks_ - maxBlocks_ / 10;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const QTextBlock firstKept = doc->findBlockByNumber(count - keep);
    const qreal topBefore = layout->blockBoundingRect(firstKept).top();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    // How far the kept text moved up.
    return std::max<qreal>(0, topBefore - layout->blockBoundingRect(doc->firstBlock()).top());
}

void QtHtmlView::reloadImages()
{
    QTextDocument* doc = browser_->document();
    const QSet<QUrl> urls = std::exchange(loadedImages_, {});
    bool resized = false;
    for (const QUrl& url : urls) {
        const QPixmap fresh = images_ ? images_->pixmap(url) : QPixmap();
        if (fresh.isNull())
            continue;
        const QVariant old = doc->resource(QTextDocument::ImageResource, url);
        if (old.userType() != QMetaType::QPixmap || old.value<QPixmap>().size() != fresh.size())
            resized = true;
        doc->addResource(QTextDocument::ImageResource, url, fresh);
    }
    if (resized) {
        // Lay out again only the blocks that show one of these images.
        int from = -1;
        int to = -1;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat() && urls.contains(QUrl::fromEncoded(format.toImageFormat().name().toUtf8()))) {
                    if (from < 0)
                        from = b.position();
                    to = b.position() + b.length();
                    break;
                }
            }
        }
        if (from >= 0)
            doc->markContentsDirty(from, to - from);
    }
    browser_->viewport()->update();
}

void QtHtmlView::applyScroll(QPoint to)
{
    if (!browser_)
        return;
    // The scroll bars clamp to the document's extent.
    browser_->horizontalScrollBar()->setValue(to.x());
    browser_->verticalScrollBar()->setValue(to.y());
}

}  // namespace quibra::platform::qt
