/*
 * Holds the ignored nicks as a case-folded set and answers lookups against it. SetIgnore changes
 * the set and emits marked so the user lists can redraw, and MarkIgnoredInList carries such a mark
 * to the main list and to every room window.
 */
#include "conversations/IgnoreList.h"

#include "conversations/RoomWindows.h"
#include "conversations/UserList.h"

namespace quibra::conversations {

IgnoreResult IgnoreList::SetIgnore(const QString& nick, const QString& mode, const QString& currentNick)
{
    // The own nick is compared without letter case, so "ANA" is refused while the current nick is
    // "ana".
    if (nick.isEmpty() || nick.compare(currentNick, Qt::CaseInsensitive) == 0)
        return IgnoreResult::Refused;
    const QString key = nick.toCaseFolded();
    if (mode == QStringLiteral("+")) {
        IgnoreResult result = IgnoreResult::AlreadyIgnored;
        if (!nicks_.contains(key)) {
            // Only a new nick needs room, so re-ignoring a stored nick at capacity still gets
            // AlreadyIgnored.
            if (isFull())
                return IgnoreResult::Full;
            nicks_.insert(key);
            result = IgnoreResult::Ignored;
        }
        // Marked again even when stored before: an entry listed since then gets its mark.
        emit marked(nick, mode);
        return result;
    }
    if (mode == QStringLiteral("-")) {
        if (!nicks_.remove(key))
            return IgnoreResult::NotIgnored;
        emit marked(nick, mode);
        return IgnoreResult::Unignored;
    }
    return IgnoreResult::Refused;
}

bool IgnoreList::IsIgnored(const QString& nick, const QString& currentNick) const
{
    if (nick.isEmpty() || nick.compare(currentNick, Qt::CaseInsensitive) == 0)
        return false;
    return nicks_.contains(nick.toCaseFolded());
}

QString ignoreListFullMessage()
{
    return QStringLiteral("La lista de ignorados esta llena (%1 nicks). Designora a alguien antes de ignorar a otro.")
        .arg(IgnoreList::kSlots);
}

void MarkIgnoredInList(UserList& mainList, RoomWindows& rooms, const QString& nick, const QString& mode)
{
    mainList.markIgnored(nick, mode);
    rooms.ignora(nick, mode);
}

}  // namespace quibra::conversations
