#pragma once
// The model of a user list (the main room's and each room window's): ordered
// entries with a small icon, a text colour and the user's virtual address.
// Views follow it row by row through the signals; nothing is ever rebuilt
// whole.
//
// Entries are only ever appended, so their serial numbers stay in ascending
// order: a nick's first entry comes from a hash in O(1), and its row from a
// binary search over the serials.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace quibra::conversations {

// Small-icon numbers of an entry.
enum UserIcon : int {
    kIconUser = 1,
    kIconIgnored = 2,
    kIconOwn = 3,
    kIconPrefixed = 4,  // listed with "@" or "+"
};

// Text colours as 0xBBGGRR numbers; kDefaultColor draws in the list's own colour.
inline constexpr int kDefaultColor = -1;
inline constexpr int kOwnNickColor = 16037781;  // RGB(149, 183, 244)
inline constexpr int kIgnoredColor = 12632256;  // silver
inline constexpr int kRedColor = 255;
// Clone pairs reported for one join; the rest are counted in one more line,
// so a server joining thousands of nicks from one address cannot bury the
// view under millions of notices.
inline constexpr int kMaxCloneReports = 5;

struct UserEntry {
    QString nick;
    int icon = kIconUser;
    int color = kDefaultColor;
    QString virtualIp;  // the "Ip Virtual" column
    QString state;      // the main list's "Estado" column
};

class UserList : public QObject {
    Q_OBJECT
public:
    // Far above the largest rooms; a server listing millions of nicks must
    // not take all memory.
    static constexpr int kDefaultMaxEntries = 200000;

    explicit UserList(QObject* parent = nullptr);
    void setMaxEntries(int maxEntries) { maxEntries_ = std::max(1, maxEntries); }

    int count() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    const UserEntry& at(int row) const { return entries_[size_t(row)]->entry; }
    QStringList nicks() const;

    // Appends one entry; returns its row, or -1 when the list is full.
    int add(const QString& nick, int icon = kIconUser, const QString& virtualIp = {}, int color = kDefaultColor);
    // Appends many entries with one notification (a names reply); those past
    // the bound are left out.
    void addAll(const QList<UserEntry>& entries);

    // Row of the first entry whose nick equals `nick`, or -1.
    int indexOf(const QString& nick) const;
    int indexOfCaseInsensitive(const QString& nick) const;
    bool contains(const QString& nick) const { return exact_.contains(nick); }
    // Rows (ascending) of every entry whose nick equals `nick` exactly.
    QList<int> rowsOf(const QString& nick) const;
    // Rows (ascending) of the entries whose "Ip Virtual" equals `virtualIp`.
    QList<int> rowsWithVirtualIp(const QString& virtualIp) const;

    // Removes the first entry whose nick equals `nick`; returns its old row or -1.
    int removeFirst(const QString& nick);
    void removeAt(int row);
    void clear();

    void setIcon(int row, int icon);
    void setColor(int row, int color);
    void setVirtualIp(int row, const QString& virtualIp);
    void setState(int row, const QString& state);

    // Marks the first entry matching `nick` (letter case ignored): mode "+"
    // as ignored, "-" as an ordinary user again. False when nothing matched.
    bool markIgnored(const QString& nick, const QString& mode);

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void aboutToBeCleared();
    void cleared();
    // After any change of the number of entries.
    void countChanged(int count);
    // The first time an entry is left out for the bound (again after the list
    // had room once more).
    void filled(int maxEntries);

private:
    struct Slot {
        quint64 serial;
        UserEntry entry;
    };
    // Ascending; nearly every nick has one entry, so keep that one inline.
    using Serials = QVarLengthArray<quint64, 1>;

    void index(const Slot& slot);
    void unindex(const Slot& slot);
    int rowOfSerial(quint64 serial) const;
    int firstRow(const QHash<QString, Serials>& index, const QString& key) const;
    static void take(QHash<QString, Serials>& index, const QString& key, quint64 serial);

    // Boxed so that a removal near the top moves pointers, not entries.
    std::vector<std::unique_ptr<Slot>> entries_;
    QHash<QString, Serials> exact_;
    QHash<QString, Serials> folded_;
    QHash<QString, Serials> byVirtualIp_;
    quint64 nextSerial_ = 0;
    int maxEntries_ = kDefaultMaxEntries;
    bool fillReported_ = false;
};

// What a join into `list` reports as clones: the others sharing `virtualIp`
// (all but `except`), the first kMaxCloneReports in list order, then "y N mas"
// for the rest.
QStringList cloneReport(const UserList& list, const QString& virtualIp, const QString& except);

}  // namespace quibra::conversations
