#pragma once

#include "platform/HtmlView.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;
class QTextBrowser;
class QWidget;

namespace quibra::platform::qt {

class ImageStore;

// The whole source of a view, kept out of memory: finished chunks go to a
// private temporary file (gone when the view is, and on Unix already unlinked
// so a crash leaves nothing behind) and only the tail is held as text. When
// no temporary file can be written, chunks are compressed in memory instead.
// Appending is amortised constant time.
class CompactSource {
public:
    CompactSource();
    ~CompactSource();
    CompactSource(const CompactSource&) = delete;
    CompactSource& operator=(const CompactSource&) = delete;

    void assign(const QString& text);
    void append(QStringView text);
    QString text() const;
    qsizetype size() const { return size_; }
    // Bytes held in memory for the text (the tail's buffer, the chunks'
    // index, and any chunk kept compressed).
    qsizetype memoryBytes() const;
    // Test hook: keep every chunk compressed in memory, as when no
    // temporary file can be written.
    void setFileAllowed(bool allowed) { fileAllowed_ = allowed; }

private:
    void sealTail();
    bool writeToFile(const QByteArray& bytes, qint64& offset);

    struct Chunk {
        QByteArray data;       // compressed; empty when the chunk is in the file
        qint64 offset = -1;    // where it starts in the file; -1: in `data`
        qsizetype bytes = 0;   // its length in the file
        bool utf8 = true;      // else raw UTF-16 units
    };
    std::vector<Chunk> chunks_;
    QString tail_;
    qsizetype size_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 fileEnd_ = 0;
    bool fileAllowed_ = true;
};

// The chat view drawn by a QTextBrowser: it renders HTML without any script
// engine, so received text can never run code. The one statement it accepts
// appends a fragment; appends of one event-loop turn are drawn together.
class QtHtmlView final : public HtmlView {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxBlocks = 5000;

    // `images` supplies every picture (none: nothing is ever loaded);
    // `openLink` receives clicked http and https addresses only.
    explicit QtHtmlView(QWidget* parentWidget = nullptr, ImageStore* images = nullptr,
                        std::function<void(const QUrl&)> openLink = {});
    ~QtHtmlView() override;

    QWidget* widget() const;

    // Blocks the screen keeps (the source keeps everything); 0 or less: no bound.
    void setMaxBlocks(int blocks);
    // How a flood is drawn: at most one flush per `minGapMs`, each drawing
    // for about `drawBudgetMs` (0: everything pending at once).
    void setFlushPacing(int minGapMs, int drawBudgetMs)
    {
        minFlushGapMs_ = minGapMs;
        drawBudgetMs_ = drawBudgetMs;
    }
    int maxBlocks() const { return maxBlocks_; }

    // Draws the appends still waiting for the end of this event-loop turn.
    void flush();

    void setDocumentHtml(const QString& html) override;
    QString documentHtml() const override;
    bool execScript(const QString& statement, const QString& language) override;
    void scrollTo(int x, int y) override;
    void highlightLast() override;
    // The background of a message that names us (the skin's accent).
    void setMentionBackground(const QColor& colour) { mentionBackground_ = colour; }

    // Bytes the kept source takes (for measurements).
    qsizetype sourceMemoryBytes() const { return source_.memoryBytes(); }

private:
    void scheduleFlush();
    void drawPending();
    qreal trimScreen();  // returns how far the kept text moved up
    void reloadImages();
    void applyScroll(QPoint to);

    QPointer<QTextBrowser> browser_;
    QPointer<ImageStore> images_;
    std::function<void(const QUrl&)> openLink_;
    CompactSource source_;
    struct Pending {
        QString fragment;
        bool mention = false;
    };
    std::deque<Pending> pending_;        // fragments not drawn yet
    QColor mentionBackground_{0xdf, 0xe8, 0xfb};
    int drawBudgetMs_ = 6;               // drawing time per flush; 0: no bound
    bool clearBeforeDrawing_ = false;    // more arrived than the screen keeps
    bool lastBlockTaken_ = false;        // a message is in the last block, even an empty one
    std::optional<QPoint> pendingScroll_;
    QSet<QUrl> loadedImages_;            // arrived since the last flush
    QTimer flushTimer_;
    QElapsedTimer sinceFlush_;
    qint64 minFlushGapMs_ = 40;
    int appendsSinceFlush_ = 0;          // appends since the last flush began
    bool flooding_ = false;              // the last gap brought a flood's worth
    int maxBlocks_ = kDefaultMaxBlocks;
    bool flushing_ = false;
};

}  // namespace quibra::platform::qt
