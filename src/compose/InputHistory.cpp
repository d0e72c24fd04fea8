/*
 * Keeps sent lines oldest first with an index into them. older and newer save the box's text at
 * the current place in edits_ before moving, and shown prefers those edits over the sent lines.
 */
#include "compose/InputHistory.h"

#include <algorithm>

namespace quibra::compose {

InputHistory::InputHistory(int maxLines) : maxLines_(std::max(1, maxLines)) {}

void InputHistory::add(const QString& line)
{
    edits_.clear();
    if (!line.isEmpty() && (lines_.isEmpty() || lines_.last() != line)) {
        lines_.append(line);
        if (lines_.size() > maxLines_)
            lines_.remove(0, lines_.size() - maxLines_);
    }
    at_ = lines_.size();
}

QString InputHistory::shown(qsizetype at) const
{
    if (const auto edit = edits_.constFind(at); edit != edits_.cend())
        return *edit;
    return at < lines_.size() ? lines_[at] : QString();
}

std::optional<QString> InputHistory::older(const QString& current)
{
    if (at_ == 0)
        return std::nullopt;
    // e.g. with lines a and b while x is being typed, older stores x at 2 and shows b; newer then
    // stores the box's text at 1 and shows x again.
    edits_.insert(at_, current);
    --at_;
    return shown(at_);
}

std::optional<QString> InputHistory::newer(const QString& current)
{
    if (at_ >= lines_.size())
        return std::nullopt;
    edits_.insert(at_, current);
    ++at_;
    return shown(at_);
}

}  // namespace quibra::compose
