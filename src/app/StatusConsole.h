#pragma once
// The status console: a read-only log of connection events and of the lines
// nobody else handles. It keeps the most recent lines only, each cut to a
// bounded length.

#include <QObject>
#include <QString>

#include <algorithm>
#include <deque>

namespace quibra::app {

class StatusConsole : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kDefaultMaxLines = 5000;
    // Longer lines keep their head only (a server may send 64 KiB lines).
    static constexpr qsizetype kMaxLineLength = 2048;

    explicit StatusConsole(QObject* parent = nullptr) : QObject(parent) {}

    void append(const QString& line);
    void setMaxLines(std::size_t maxLines);
    void clear();

    const std::deque<QString>& lines() const { return lines_; }
    QString lastLine() const { return lines_.empty() ? QString() : lines_.back(); }
    bool anyLineContains(const QString& needle) const
    {
        return std::any_of(lines_.begin(), lines_.end(), [&](const QString& l) { return l.contains(needle); });
    }
    // The console's text: every kept line followed by CR LF.
    QString text() const;

signals:
    void appended(const QString& line);
    void cleared();

private:
    std::deque<QString> lines_;
    std::size_t maxLines_ = kDefaultMaxLines;
};

}  // namespace quibra::app
