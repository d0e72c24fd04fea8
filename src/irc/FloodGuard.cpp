#include "irc/FloodGuard.h"

namespace quibra::irc {

bool FloodGuard::isRepeat(const QString& nick, const QString& text)
{
    const QString key = nick.toLower();
    auto it = last_.find(key);
    if (it == last_.end()) {
        // Forget everyone at once rather than grow without bound.
        if (last_.size() >= kMaxSenders)
            last_.clear();
        last_.insert(key, text);
        return false;
    }
    const bool repeat = it->compare(text, Qt::CaseInsensitive) == 0;
    *it = text;
    return repeat;
}

}  // namespace quibra::irc
