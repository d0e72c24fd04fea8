#include "app/StatusConsole.h"

namespace quibra::app {

void StatusConsole::append(const QString& line)
{
    const QString kept = line.size() > kMaxLineLength
                             ? line.left(kMaxLineLength) + QStringLiteral(" [...] (linea recortada)")
                             : line;
    lines_.push_back(kept);
    while (lines_.size() > maxLines_)
        lines_.pop_front();
    emit appended(kept);
}

void StatusConsole::setMaxLines(std::size_t maxLines)
{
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
