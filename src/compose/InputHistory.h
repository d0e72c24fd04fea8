#pragma once
// The lines sent from one message box, walked with Up and Down. The line
// being typed when the walk starts is kept and comes back past the newest
// line; a recalled line edited during the walk keeps its edit until the
// next line is sent, so walking past it loses nothing.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quibra::compose {

class InputHistory {
public:
    static constexpr int kDefaultMaxLines = 100;

    explicit InputHistory(int maxLines = kDefaultMaxLines);

    // A line was sent: it becomes the newest (not again when it repeats the
    // newest; never an empty one), the oldest beyond the bound goes, and the
    // walk ends.
    void add(const QString& line);

    // Up: the line older than the one shown, given the box's `current` text;
    // nothing when there is none (the box stays as it is).
    std::optional<QString> older(const QString& current);
    // Down: the newer line, and past the newest the line that was being typed.
    std::optional<QString> newer(const QString& current);

    int count() const { return int(lines_.size()); }
    const QStringList& lines() const { return lines_; }
    bool walking() const { return at_ != lines_.size(); }

private:
    QString shown(qsizetype at) const;

    QStringList lines_;             // oldest first
    qsizetype at_ = 0;              // the line shown; lines_.size(): the one being typed
    QHash<qsizetype, QString> edits_;  // what the box held at each place of this walk
    int maxLines_;
};

}  // namespace quibra::compose
