#pragma once
// The nicks whose messages are dropped. In memory only, at most 10001 nicks;
// letter case is ignored, a nick is stored once and one unignore frees it.

#include <QObject>
#include <QSet>
#include <QString>

namespace quibra::conversations {

class RoomWindows;
class UserList;

enum class IgnoreResult {
    Ignored,         // stored now
    AlreadyIgnored,  // was stored before; stays stored once
    Unignored,       // removed
    NotIgnored,      // "-" for a nick that was not stored
    Full,            // no room for another nick: the caller tells the user
    Refused,         // the own nick, an empty nick or an unknown mode
};

class IgnoreList : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 10001;

    explicit IgnoreList(QObject* parent = nullptr) : QObject(parent) {}

    // mode "+" ignores, "-" unignores; the own nick and the empty nick are never stored.
    IgnoreResult SetIgnore(const QString& nick, const QString& mode, const QString& currentNick);
    bool IsIgnored(const QString& nick, const QString& currentNick) const;
    int storedCount() const { return int(nicks_.size()); }
    bool isFull() const { return storedCount() >= kSlots; }

signals:
    // The user lists should mark (mode "+") or unmark ("-") this nick.
    void marked(const QString& nick, const QString& mode);

private:
    QSet<QString> nicks_;  // case-folded
};

// The text shown to the user when the list has no room left.
QString ignoreListFullMessage();

// Marks (mode "+") or unmarks ("-") `nick` in the main user list and in every
// open room window's list, letter case ignored in both.
void MarkIgnoredInList(UserList& mainList, RoomWindows& rooms, const QString& nick, const QString& mode);

}  // namespace quibra::conversations
