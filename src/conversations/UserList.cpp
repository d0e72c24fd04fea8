/*
 * Stores the user list as slots in insertion order, where rows are the live slots counted in
 * order. Removing a middle row only marks its slot gone. A Fenwick tree of live flags, built at
 * the first such hole, turns rows into slots and back; once gone slots outnumber live ones,
 * compact packs them and drops the tree. Nicks are found through an open-addressing table of
 * case-folded hashes with linear probing, and addresses through ascending lists of per-entry
 * serials, which stay valid across compaction. Every edit emits model signals around it.
 */
#include "conversations/UserList.h"

#include <algorithm>
#include <bit>

namespace quibra::conversations {

UserList::UserList(QObject* parent) : QObject(parent) {}

QStringList UserList::nicks() const
{
    QStringList out;
    out.reserve(count());
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (!(serials_[slot] & kGone))
            out.append(slots_[slot].nick);
    return out;
}

quint32 UserList::foldedHash(QStringView nick)
{
    // Case-insensitive equality folds code point by code point, so equal
    // nicks fold to equal sequences here.
    quint64 h = 0xcbf29ce484222325ULL;
    const qsizetype n = nick.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = nick[i].unicode();
        // Letters A to Z are folded here without a table lookup; the unsigned subtraction makes
        // anything below 'A' wrap to a large value and fail the test.
        if (c < 0x80) {
            if (c - u'A' < 26u)
                c += u'a' - u'A';
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && nick[i + 1].isLowSurrogate()) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(c), nick[++i].unicode()));
        } else {
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ c) * 0x100000001b3ULL;
    }
    // These shifts and the multiply spread the high bits into the low 32 bits returned, whose
    // lowest bits pick the bucket.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return quint32(h);
}

void UserList::growTable()
{
    std::vector<Bucket> old = std::move(table_);
    // Sizes start at 16 and double, so the size stays a power of two and the mask works; stored
    // hashes are reused, so no nick is hashed again.
    table_.assign(std::max<size_t>(16, old.size() * 2), Bucket{0, kNoSlot});
    const size_t mask = table_.size() - 1;
    for (const Bucket& b : old) {
        if (b.slot == kNoSlot)
            continue;
        size_t i = b.hash & mask;
        while (table_[i].slot != kNoSlot)
            i = (i + 1) & mask;
        table_[i] = b;
    }
}

void UserList::index(size_t slot)
{
    index(slot, foldedHash(slots_[slot].nick));
}

void UserList::index(size_t slot, quint32 hash)
{
    // Keeps the load at or below three quarters: with 16 buckets and 12 used, 13 times 4 exceeds
    // 48, so the table grows to 32 first. An empty table grows to 16 here.
    if ((tableUsed_ + 1) * 4 > table_.size() * 3)
        growTable();
    const size_t mask = table_.size() - 1;
    size_t i = hash & mask;
    while (table_[i].slot != kNoSlot)
        i = (i + 1) & mask;
    table_[i] = {hash, quint32(slot)};
    ++tableUsed_;
    // Names-reply entries carry no address; thousands of them would share one key.
    const UserEntry& e = slots_[slot];
    if (!e.virtualIp.isEmpty())
        byVirtualIp_[e.virtualIp].append(serials_[slot]);
}

template <typename F>
void UserList::forHash(quint32 hash, F&& visit) const
{
    if (table_.empty())
        return;
    const size_t mask = table_.size() - 1;
    // Visits every slot in the probe run with the same hash; callers still compare the nick, as
    // different nicks can share a hash.
    for (size_t i = hash & mask; table_[i].slot != kNoSlot; i = (i + 1) & mask)
        if (table_[i].hash == hash)
            visit(size_t(table_[i].slot));
}

void UserList::take(QHash<QString, Serials>& index, const QString& key, quint64 serial)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    Serials& serials = *it;
    // Serial lists are ascending, so a binary search finds the entry.
    const auto at = std::lower_bound(serials.begin(), serials.end(), serial);
    if (at != serials.end() && *at == serial)
        serials.erase(at);
    // An emptied list is dropped, so the map never holds an address with no entries.
    if (serials.isEmpty())
        index.erase(it);
}

void UserList::unindex(size_t slot)
{
    const UserEntry& e = slots_[slot];
    const quint32 hash = foldedHash(e.nick);
    const size_t mask = table_.size() - 1;
    size_t i = hash & mask;
    while (table_[i].slot != quint32(slot))
        i = (i + 1) & mask;
    // Backward-shift deletion: pull up the later members of the probe run
    // that may sit in the freed bucket, so no tombstone is needed.
    for (size_t j = (i + 1) & mask; table_[j].slot != kNoSlot; j = (j + 1) & mask) {
        const size_t ideal = table_[j].hash & mask;
        // Moves j up when its ideal bucket is not cyclically after i, so lookups from that ideal
        // bucket still reach it. Example with mask 15, i 3 and j 5: ideal 2 gives 3 >= 2 and
        // moves; ideal 4 gives 1 >= 2, false, and stays.
        if (((j - ideal) & mask) >= ((j - i) & mask)) {
            table_[i] = table_[j];
            i = j;
        }
    }
    table_[i].slot = kNoSlot;
    --tableUsed_;
    if (!e.virtualIp.isEmpty())
        take(byVirtualIp_, e.virtualIp, serials_[slot] & ~kGone);
}

qsizetype UserList::slotOfSerial(quint64 serial) const
{
    // Serials stay ascending once the gone flag is ignored, since compact keeps slot order; the
    // comparison masks the flag off for the search.
    const auto at = std::lower_bound(serials_.begin(), serials_.end(), serial,
                                     [](quint64 s, quint64 value) { return (s & ~kGone) < value; });
    if (at == serials_.end() || *at != serial)  // a gone slot carries the flag and never matches
        return -1;
    return at - serials_.begin();
}

size_t UserList::slotOfRow(int row) const
{
    if (gone_ == 0)
        return size_t(row);
    // The smallest slot with row + 1 live slots up to it.
    size_t pos = 0;
    int rest = row + 1;
    const size_t n = slots_.size();
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        const size_t next = pos + step;
        if (next <= n && tree_[next] < rest) {
            pos = next;
            rest -= tree_[next];
        }
    }
    return pos;
}

int UserList::rowOfSlot(size_t slot) const
{
    if (gone_ == 0)
        return int(slot);
    int live = 0;
    // Sums the live slots before this one; with the flags above, slot 2 reads tree[2]=1 and gets
    // row 1.
    for (size_t i = slot; i > 0; i &= i - 1)
        live += tree_[i];
    return live;
}

void UserList::buildTree()
{
    const size_t n = slots_.size();
    tree_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += (serials_[i - 1] & kGone) ? 0 : 1;
        // Each node passes its total to node i plus its lowest set bit, which builds the tree in
        // one pass.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void UserList::compact()
{
    // Maps each old slot to its new one, so buckets can be renumbered in place: their hashes and
    // positions do not change.
    std::vector<quint32> moved(slots_.size(), kNoSlot);
    size_t to = 0;
    for (size_t from = 0; from < slots_.size(); ++from) {
        if (serials_[from] & kGone)
            continue;
        moved[from] = quint32(to);
        if (to != from) {
            slots_[to] = std::move(slots_[from]);
            serials_[to] = serials_[from];
        }
        ++to;
    }
    slots_.resize(to);
    serials_.resize(to);
    for (Bucket& b : table_)
        if (b.slot != kNoSlot)
            b.slot = moved[b.slot];
    // With no gone slots, rows equal slots again, so the tree is dropped until the next hole;
    // byVirtualIp_ keys on serials and needs no change.
    tree_.clear();
    tree_.shrink_to_fit();
    gone_ = 0;
}

int UserList::add(const QString& nick, int icon, const QString& virtualIp, int color)
{
    UserEntry entry;
    entry.nick = nick;
    entry.icon = icon;
    entry.color = color;
    entry.virtualIp = virtualIp;
    const int before = count();
    addAll({entry});
    // The new row is the last one, or -1 when the list was full and nothing was taken.
    return count() > before ? count() - 1 : -1;
}

void UserList::addAll(const QList<UserEntry>& all)
{
    appendEntries(all, nullptr, nullptr);
}

void UserList::addMissing(const QList<UserEntry>& all)
{
    std::vector<quint32> hashes(size_t(all.size()));
    std::vector<qsizetype> picked;
    picked.reserve(size_t(all.size()));
    for (qsizetype k = 0; k < all.size(); ++k) {
        const QString& nick = all[k].nick;
        const quint32 hash = foldedHash(nick);
        hashes[size_t(k)] = hash;
        bool listed = false;
        // Matches are exact in case, so "Ana" and "ana" are kept as separate entries.
        forHash(hash, [&](size_t slot) { listed = listed || slots_[slot].nick == nick; });
        // A names line holds a few dozen nicks: a scan finds repeats within it.
        for (size_t p = 0; !listed && p < picked.size(); ++p)
            listed = hashes[size_t(picked[p])] == hash && all[picked[p]].nick == nick;
        if (!listed)
            picked.push_back(k);
    }
    appendEntries(all, &hashes, &picked);
}

void UserList::appendEntries(const QList<UserEntry>& all, const std::vector<quint32>* hashes,
                             const std::vector<qsizetype>* picked)
{
    const qsizetype offered = picked ? qsizetype(picked->size()) : all.size();
    const qsizetype room = std::max<qsizetype>(0, maxEntries_ - count());
    // filled is emitted once per overflow, until a removal or clear resets the flag. Example:
    // limit 100, 98 listed and 5 offered give room 2; filled fires and the first two are appended.
    if (offered > room && !fillReported_) {
        fillReported_ = true;
        emit filled(maxEntries_);
    }
    const qsizetype taken = std::min(offered, room);
    if (taken == 0)
        return;
    const int first = count();
    const int last = first + int(taken) - 1;
    emit rowsAboutToBeInserted(first, last);
    if (taken > 1) {
        // A names burst comes as many batches: grow geometrically, not to fit.
        const size_t needed = slots_.size() + size_t(taken);
        if (slots_.capacity() < needed) {
            const size_t grown = std::max(needed, slots_.size() + slots_.size() / 2);
            slots_.reserve(grown);
            serials_.reserve(grown);
        }
        while ((tableUsed_ + size_t(taken)) * 4 > table_.size() * 3)
            growTable();
    }
    for (qsizetype i = 0; i < taken; ++i) {
        const qsizetype k = picked ? (*picked)[size_t(i)] : i;
        slots_.push_back(all[k]);
        serials_.push_back(nextSerial_++);
        const size_t slot = slots_.size() - 1;
        if (!tree_.empty()) {
            // The new node covers (slot + 1 - lowbit, slot + 1]: itself plus the
            // live slots of the nodes below it.
            const size_t i1 = slot + 1;
            const size_t low = i1 & (~i1 + 1);
            int covered = 1;
            // Example: slot 5 gives i1 6 and low 2, so j starts at 5 and adds tree[5], the only
            // other position in (4, 6].
            for (size_t j = i1 - 1; j > i1 - low; j &= j - 1)
                covered += tree_[j];
            tree_.push_back(covered);
        }
        if (hashes)
            index(slot, (*hashes)[size_t(k)]);
        else
            index(slot);
    }
    emit rowsInserted(first, last);
    emit countChanged(count());
}

template <typename F>
void UserList::forExact(const QString& nick, F&& visit) const
{
    // Slots in list order; nearly every nick has one.
    QVarLengthArray<size_t, 4> found;
    forHash(foldedHash(nick), [&](size_t slot) {
        if (slots_[slot].nick == nick)
            found.append(slot);
    });
    // Probe order is not slot order; sorting makes the first visit the earliest row.
    std::sort(found.begin(), found.end());
    for (size_t slot : found)
        if (!visit(slot))
            return;
}

int UserList::indexOf(const QString& nick) const
{
    int row = -1;
    forExact(nick, [&](size_t slot) {
        row = rowOfSlot(slot);
        return false;
    });
    return row;
}

bool UserList::contains(const QString& nick) const
{
    bool found = false;
    forExact(nick, [&](size_t) {
        found = true;
        return false;
    });
    return found;
}

int UserList::indexOfCaseInsensitive(const QString& nick) const
{
    size_t first = kNoSlot;
    // Case variants share the folded hash, so one probe run covers them all; the lowest slot is
    // the first row.
    forHash(foldedHash(nick), [&](size_t slot) {
        if (slot < first && slots_[slot].nick.compare(nick, Qt::CaseInsensitive) == 0)
            first = slot;
    });
    return first == kNoSlot ? -1 : rowOfSlot(first);
}

QList<int> UserList::rowsOf(const QString& nick) const
{
    QList<int> rows;
    forExact(nick, [&](size_t slot) {
        rows.append(rowOfSlot(slot));
        return true;
    });
    return rows;
}

QList<int> UserList::rowsWithVirtualIp(const QString& virtualIp) const
{
    QList<int> rows;
    if (virtualIp.isEmpty()) {
        // Entries without an address are not in byVirtualIp_, so an empty address scans every live
        // slot.
        int row = 0;
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            if (serials_[slot] & kGone)
                continue;
            if (slots_[slot].virtualIp.isEmpty())
                rows.append(row);
            ++row;
        }
        return rows;
    }
    const auto it = byVirtualIp_.constFind(virtualIp);
    if (it == byVirtualIp_.constEnd())
        return rows;
    rows.reserve(it->size());
    for (quint64 serial : *it)
        rows.append(rowOfSlot(size_t(slotOfSerial(serial))));
    return rows;
}

int UserList::removeFirst(const QString& nick)
{
    const int row = indexOf(nick);
    if (row >= 0)
        removeAt(row);
    return row;
}

void UserList::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    emit rowAboutToBeRemoved(row);
    const size_t slot = slotOfRow(row);
    unindex(slot);
    // Popping the last slot makes no hole, so gone_ is unchanged.
    if (slot + 1 == slots_.size()) {
        // The last slot: no node of the tree covers it but its own.
        slots_.pop_back();
        serials_.pop_back();
        if (!tree_.empty())
            tree_.pop_back();
    } else {
        // The tree is built lazily, at the first hole in the middle.
        if (tree_.empty())
            buildTree();
        serials_[slot] |= kGone;
        slots_[slot] = UserEntry{};
        ++gone_;
        // Walks to every node above that covers this slot and lowers its live count.
        for (size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1))
            --tree_[i];
    }
    // Example: 10 slots with 6 gone leave 4 live; 6 exceeds 4, so the slots are compacted.
    if (gone_ > slots_.size() - gone_)
        compact();
    // A removal frees room, so the next overflow is reported again.
    fillReported_ = false;
    emit rowRemoved(row);
    emit countChanged(count());
}

void UserList::clear()
{
    emit aboutToBeCleared();
    slots_.clear();
    serials_.clear();
    tree_.clear();
    gone_ = 0;
    table_.clear();
    tableUsed_ = 0;
    byVirtualIp_.clear();
    fillReported_ = false;
    emit cleared();
    emit countChanged(0);
}

void UserList::setIcon(int row, int icon)
{
    if (row < 0 || row >= count())
        return;
    slots_[slotOfRow(row)].icon = icon;
    emit rowChanged(row);
}

void UserList::setColor(int row, int color)
{
    if (row < 0 || row >= count())
        return;
    slots_[slotOfRow(row)].color = color;
    emit rowChanged(row);
}

void UserList::setVirtualIp(int row, const QString& virtualIp)
{
    if (row < 0 || row >= count())
        return;
    const size_t slot = slotOfRow(row);
    UserEntry& e = slots_[slot];
    const quint64 serial = serials_[slot];
    // The old address's list loses this serial first, so an entry is never listed under two
    // addresses.
    if (!e.virtualIp.isEmpty())
        take(byVirtualIp_, e.virtualIp, serial);
    e.virtualIp = virtualIp;
    if (!virtualIp.isEmpty()) {
        // Keep the serial list ascending: this slot may sit before others of that address.
        Serials& serials = byVirtualIp_[virtualIp];
        serials.insert(std::lower_bound(serials.begin(), serials.end(), serial), serial);
    }
    emit rowChanged(row);
}

void UserList::setState(int row, const QString& state)
{
    if (row < 0 || row >= count())
        return;
    slots_[slotOfRow(row)].state = state;
    emit rowChanged(row);
}

bool UserList::markIgnored(const QString& nick, const QString& mode)
{
    const bool ignore = mode == QStringLiteral("+");
    if (!ignore && mode != QStringLiteral("-"))
        return false;
    // Matched without letter case, as the ignore list folds case; only the first such row is
    // marked.
    const int row = indexOfCaseInsensitive(nick);
    if (row < 0)
        return false;
    UserEntry& e = slots_[slotOfRow(row)];
    e.icon = ignore ? kIconIgnored : kIconUser;
    e.color = ignore ? kIgnoredColor : kDefaultColor;
    emit rowChanged(row);
    return true;
}

QStringList cloneReport(const UserList& list, const QString& virtualIp, const QString& except)
{
    QStringList report;
    int unreported = 0;
    for (int row : list.rowsWithVirtualIp(virtualIp)) {
        const QString& other = list.at(row).nick;
        if (other == except)
            continue;
        // After kMaxCloneReports names, the rest are only counted and summed in one last entry.
        if (report.size() == kMaxCloneReports)
            ++unreported;
        else
            report.append(other);
    }
    if (unreported > 0)
        report.append(QStringLiteral("y %1 mas").arg(unreported));
    return report;
}

}  // namespace quibra::conversations
