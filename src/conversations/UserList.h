#pragma once
// The model of a user list (the main room's and each room window's): ordered
// entries with a small icon, a text colour and the user's virtual address.
// Views follow it row by row through the signals; nothing is ever rebuilt
// whole.
//
// Entries are only ever appended, so slot order is list order. Nicks are
// found through an open-addressing table of (hash of the case-folded nick,
// slot) pairs: no string is kept per key. Addresses go through serial
// numbers, found by a binary search over the slots. A removal only marks its slot gone; a
// Fenwick tree over the live slots turns slots into rows and back in
// O(log n), so a part flood against a big list never shifts it. The gone
// slots are swept out once they outnumber the live ones.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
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

    int count() const { return int(slots_.size() - gone_); }
    bool isEmpty() const { return count() == 0; }
    const UserEntry& at(int row) const { return slots_[slotOfRow(row)]; }
    QStringList nicks() const;

    // Appends one entry; returns its row, or -1 when the list is full.
    int add(const QString& nick, int icon = kIconUser, const QString& virtualIp = {}, int color = kDefaultColor);
    // Appends many entries with one notification (a names reply); those past
    // the bound are left out.
    void addAll(const QList<UserEntry>& entries);
    // As addAll, leaving out the entries whose nick is listed already or
    // comes earlier in `entries` (a names reply may repeat nicks).
    void addMissing(const QList<UserEntry>& entries);

    // Row of the first entry whose nick equals `nick`, or -1.
    int indexOf(const QString& nick) const;
    int indexOfCaseInsensitive(const QString& nick) const;
    bool contains(const QString& nick) const;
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
    // Ascending; nearly every nick has one entry, so keep that one inline.
    using Serials = QVarLengthArray<quint64, 1>;
    // Set in serials_ on a gone slot; the rest of the serial stays for the search.
    static constexpr quint64 kGone = quint64(1) << 63;

    struct Bucket {
        quint32 hash;
        quint32 slot;  // kNoSlot when the bucket is free
    };
    static constexpr quint32 kNoSlot = 0xFFFFFFFFu;
    static quint32 foldedHash(QStringView nick);

    void index(size_t slot);
    void index(size_t slot, quint32 hash);
    void unindex(size_t slot);
    void growTable();
    // Calls visit(slot) for every listed slot whose folded nick hashes to `hash`, in table order.
    template <typename F>
    void forHash(quint32 hash, F&& visit) const;
    void appendEntries(const QList<UserEntry>& all, const std::vector<quint32>* hashes,
                       const std::vector<qsizetype>* picked);
    // Slot of a serial, or -1 when none holds it (or it is gone).
    qsizetype slotOfSerial(quint64 serial) const;
    size_t slotOfRow(int row) const;
    int rowOfSlot(size_t slot) const;
    // Rows of the live entries among `serials` whose nick equals `nick` exactly.
    template <typename F>
    void forExact(const QString& nick, F&& visit) const;
    void buildTree();
    void compact();
    static void take(QHash<QString, Serials>& index, const QString& key, quint64 serial);

    // Slot by slot, in list order; gone slots keep their place until a sweep.
    std::vector<UserEntry> slots_;
    std::vector<quint64> serials_;
    // 1-based Fenwick tree of live flags; empty while no slot is gone.
    std::vector<int> tree_;
    size_t gone_ = 0;
    // By hash of the case-folded nick, linear probing, at most 3/4 full:
    // lookups check the nick of each candidate.
    std::vector<Bucket> table_;
    size_t tableUsed_ = 0;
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
