#include "platform/qt/QtHtmlView.h"

#include "display/WritelnStatement.h"
#include "platform/qt/ChatMarkup.h"
#include "platform/qt/ImageStore.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryFile>
#include <QTextObjectInterface>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>

namespace quibra::platform::qt {

// ---------------------------------------------------------------------------
// CompactSource

namespace {

// Sealed chunks are written this big: few writes, and a bounded tail.
constexpr qsizetype kChunkChars = 64 * 1024;
constexpr int kCompressionLevel = 4;

// Appends between two flushes that make a flood, and how much longer the
// gap between flushes is while one lasts.
constexpr int kFloodAppends = 200;
constexpr qint64 kFloodGapFactor = 3;

}  // namespace

CompactSource::CompactSource() = default;
CompactSource::~CompactSource() = default;

void CompactSource::assign(const QString& text)
{
    chunks_.clear();
    file_.reset();  // its text is no longer wanted
    fileEnd_ = 0;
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

bool CompactSource::writeToFile(const QByteArray& bytes, qint64& offset)
{
    if (!fileAllowed_)
        return false;
    if (!file_) {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quibra-view-XXXXXX"));
        if (!file->open())
            return false;
#ifdef Q_OS_UNIX
        // The open handle keeps the text; the name is not needed any more.
        ::unlink(QFile::encodeName(file->fileName()).constData());
        file->setAutoRemove(false);
#endif
        file_ = std::move(file);
        fileEnd_ = 0;
    }
    if (!file_->seek(fileEnd_) || file_->write(bytes) != bytes.size() || !file_->flush()) {
        // A full disk: later chunks stay in memory; what was written is kept.
        fileAllowed_ = false;
        return false;
    }
    offset = fileEnd_;
    fileEnd_ += bytes.size();
    return true;
}

void CompactSource::sealTail()
{
    // Chat text is nearly all ASCII: as UTF-8 it is half the bytes. Text that
    // is not valid UTF-16 (a lone surrogate) keeps its raw units, so
    // everything comes back exactly.
    Chunk chunk;
    chunk.utf8 = tail_.isValidUtf16();
    const QByteArray bytes =
        chunk.utf8 ? tail_.toUtf8()
                   : QByteArray(reinterpret_cast<const char*>(tail_.constData()), tail_.size() * qsizetype(sizeof(QChar)));
    if (writeToFile(bytes, chunk.offset)) {
        chunk.bytes = bytes.size();
    } else {
        chunk.data = qCompress(bytes, kCompressionLevel);
        chunk.data.squeeze();  // qCompress leaves room for the worst case
    }
    chunks_.push_back(std::move(chunk));
    tail_.resize(0);  // keeps its buffer for the next chunk
}

QString CompactSource::text() const
{
    QString all;
    all.reserve(size_);
    for (const Chunk& chunk : chunks_) {
        QByteArray raw;
        if (chunk.offset >= 0) {
            if (file_ && file_->seek(chunk.offset))
                raw = file_->read(chunk.bytes);
        } else {
            raw = qUncompress(chunk.data);
        }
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
    qsizetype bytes = tail_.capacity() * qsizetype(sizeof(QChar)) + qsizetype(chunks_.capacity() * sizeof(Chunk));
    for (const Chunk& chunk : chunks_)
        bytes += chunk.data.capacity();
    return bytes;
}

// ---------------------------------------------------------------------------
// What a fragment looks like on screen

namespace {

// Block property: width of the frame drawn around a message block.
constexpr int kFrameProperty = QTextFormat::UserProperty + 1;

QTextImageFormat imageFormat(const MarkupImage& image)
{
    QTextImageFormat format;
    format.setName(image.src);
    if (image.width > 0)
        format.setWidth(image.width);
    if (image.height > 0)
        format.setHeight(image.height);
    return format;
}

// Gives the image placeholders from `from` on their images, in order,
// keeping the text format around each.
void placeImages(QTextDocument* doc, int from, const std::vector<QTextImageFormat>& images)
{
    if (images.empty())
        return;
    // Positions first: changing formats while walking the fragments would
    // move them underneath.
    std::vector<std::pair<int, QTextCharFormat>> spots;
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.position() < from || !part.charFormat().anchorNames().contains(kImageAnchor))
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

QPixmap blankPixmap()
{
    static const QPixmap blank = [] {
        QPixmap p(1, 1);
        p.fill(Qt::transparent);
        return p;
    }();
    return blank;
}

// The size an image is drawn with: its tag's width and height (one of them
// alone keeps the picture's proportions), else the picture's own size; never
// more than kMaxImageSide on either side.
QSizeF drawnSize(const QPixmap& pixmap, const QTextImageFormat& format)
{
    QSizeF natural = pixmap.isNull() ? QSizeF() : pixmap.deviceIndependentSize();
    if (natural.width() < 1 || natural.height() < 1)
        natural = QSizeF(1, 1);
    const qreal w = format.width();  // 0 when the tag gave none
    const qreal h = format.height();
    QSizeF size = natural;
    if (w > 0 && h > 0)
        size = QSizeF(w, h);
    else if (w > 0)
        size = QSizeF(w, w * natural.height() / natural.width());
    else if (h > 0)
        size = QSizeF(h * natural.width() / natural.height(), h);
    const qreal scale = std::min({qreal(1), kMaxImageSide / size.width(), kMaxImageSide / size.height()});
    return QSizeF(std::max<qreal>(1, size.width() * scale), std::max<qreal>(1, size.height() * scale));
}

// Draws a chat view's images in place of Qt's own handler, which opens an
// image's name as a file whenever the document has no picture for it, and
// would draw a picture as large as its tag or its file says.
class BoundedImages final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        return drawnSize(pixmapOf(doc, format), format.toImageFormat());
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QPixmap pixmap = pixmapOf(doc, format);
        if (!pixmap.isNull())
            painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
    }

private:
    static QPixmap pixmapOf(QTextDocument* doc, const QTextFormat& format)
    {
        const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        if (data.userType() == QMetaType::QPixmap)
            return data.value<QPixmap>();
        if (data.userType() == QMetaType::QImage)
            return QPixmap::fromImage(data.value<QImage>());
        return {};
    }
};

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
    browser_->document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new BoundedImages(browser_));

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
    lastBlockTaken_ = false;
    const ChatMarkup markup = documentMarkup(html);
    browser_->setHtml(markup.html);
    std::vector<QTextImageFormat> images;
    for (const MarkupImage& image : markup.images)
        images.push_back(imageFormat(image));
    placeImages(browser_->document(), 0, images);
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
    pending_.push_back({*fragment});
    ++appendsSinceFlush_;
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

void QtHtmlView::highlightLast()
{
    // Appends are drawn at the end of the event-loop turn, so the last one still waits.
    if (!pending_.empty())
        pending_.back().mention = true;
}

void QtHtmlView::scheduleFlush()
{
    if (flushTimer_.isActive())
        return;
    // Quiet chat draws at once; a flood is drawn a few times a second, so
    // the connection keeps most of the time for reading. While one lasts,
    // most of what is drawn is trimmed again before anyone reads it: draw
    // less often, the reader still sees it move.
    const qint64 gap = flooding_ ? kFloodGapFactor * minFlushGapMs_ : minFlushGapMs_;
    const qint64 sinceLast = sinceFlush_.isValid() ? sinceFlush_.elapsed() : gap;
    flushTimer_.start(int(std::max<qint64>(0, gap - sinceLast)));
}

void QtHtmlView::flush()
{
    flushTimer_.stop();
    if (flushing_ || !browser_)
        return;
    sinceFlush_.start();
    flushing_ = true;
    // More than a screenful between two flushes: thousands of lines a second.
    flooding_ = appendsSinceFlush_ > kFloodAppends;
    appendsSinceFlush_ = 0;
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
        lastBlockTaken_ = false;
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
        const Pending next = std::move(pending_.front());
        pending_.pop_front();
        const ChatMarkup drawing = messageMarkup(next.fragment);
        for (const MarkupImage& image : drawing.images)
            images.push_back(imageFormat(image));
        // Each message a block of its own, even one that draws nothing.
        if (lastBlockTaken_ || !doc->isEmpty())
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const int messageStart = cursor.position();
        cursor.insertHtml(drawing.html);
        lastBlockTaken_ = true;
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
        if (next.mention) {
            QTextBlockFormat highlighted;
            highlighted.setBackground(mentionBackground_);
            QTextCursor message(doc);
            message.setPosition(messageStart);
            message.setPosition(cursor.position(), QTextCursor::KeepAnchor);
            message.mergeBlockFormat(highlighted);
        }
    }

    // The placeholders come in the order of their tags.
    placeImages(doc, start, images);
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

#include "QtHtmlView.moc"
