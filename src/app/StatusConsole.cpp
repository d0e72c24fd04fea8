/*
 * Keeps a bounded deque of console lines: append flattens each line, cuts it, stores it, drops the
 * oldest lines past the bound and signals the line as kept.
 */
#include "app/StatusConsole.h"

#include "common/OneLine.h"

namespace quibra::app {

void StatusConsole::append(const QString& line)
{
    // Received text: a separator or bidi control must not split or reorder the line.
    const QString shown = text::oneLine(line);
    // With the 2048 bound, a 3000-character line keeps its first 2048 characters plus the marker.
    const QString kept = shown.size() > kMaxLineLength
                             ? shown.left(kMaxLineLength) + QStringLiteral(" [...] (linea recortada)")
                             : shown;
    lines_.push_back(kept);
    while (lines_.size() > maxLines_)
        lines_.pop_front();
    emit appended(kept);
}

void StatusConsole::setMaxLines(std::size_t maxLines)
{
    // Zero is raised to one, so the line just appended is always kept.
    maxLines_ = std::max<std::size_t>(1, maxLines);
    while (lines_.size() > maxLines_)
        lines_.pop_front();
}

void StatusConsole::clear()
{
    lines_.clear();
    emit cleared();
}

QString StatusConsole::text() const
{
    QString out;
    for (const QString& line : lines_)
        out += line + QStringLiteral("\r\n");
    return out;
}

}  // namespace quibra::app
