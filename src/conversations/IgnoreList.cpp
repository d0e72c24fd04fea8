#include "conversations/IgnoreList.h"

namespace quibra::conversations {

void IgnoreList::SetIgnore(const QString& nick, const QString& mode, const QString& currentNick)
{
    if (nick.compare(currentNick, Qt::CaseInsensitive) == 0)
        return;
    const QString key = nick.toLower();
    if (mode == QStringLiteral("+")) {
        if (used_ >= kSlots)
            return;  // full: silently nothing
        ++counts_[key];
        ++used_;
        emit marked(nick, mode);
    } else if (mode == QStringLiteral("-")) {
        auto it = counts_.find(key);
        if (it == counts_.end())
            return;
        if (--*it == 0)
            counts_.erase(it);
        --used_;
        emit marked(nick, mode);
    }
}

bool IgnoreList::IsIgnored(const QString& nick, const QString& currentNick) const
{
    if (nick.compare(currentNick, Qt::CaseInsensitive) == 0)
        return false;
    // An empty nick matches any free slot.
    if (nick.isEmpty())
        return used_ < kSlots || counts_.contains(QString());
    return counts_.contains(nick.toLower());
}

}  // namespace quibra::conversations
