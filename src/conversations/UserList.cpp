#include "conversations/UserList.h"

#include <algorithm>

namespace quibra::conversations {

UserList::UserList(QObject* parent) : QObject(parent) {}

QStringList UserList::nicks() const
{
    QStringList out;
    out.reserve(count());
    for (const auto& s : entries_)
        out.append(s->entry.nick);
    return out;
}

void UserList::index(const Slot& slot)
{
    // Serials only grow, so appending keeps every list ascending.
    exact_[slot.entry.nick].append(slot.serial);
    folded_[slot.entry.nick.toCaseFolded()].append(slot.serial);
    // Names-reply entries carry no address; thousands of them would share one key.
    if (!slot.entry.virtualIp.isEmpty())
        byVirtualIp_[slot.entry.virtualIp].append(slot.serial);
}

void UserList::take(QHash<QString, Serials>& index, const QString& key, quint64 serial)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    Serials& serials = *it;
    const auto at = std::lower_bound(serials.begin(), serials.end(), serial);
    if (at != serials.end() && *at == serial)
        serials.erase(at);
    if (serials.isEmpty())
        index.erase(it);
}

void UserList::unindex(const Slot& slot)
{
    take(exact_, slot.entry.nick, slot.serial);
    take(folded_, slot.entry.nick.toCaseFolded(), slot.serial);
    take(byVirtualIp_, slot.entry.virtualIp, slot.serial);
}

int UserList::rowOfSerial(quint64 serial) const
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), serial,
                                     [](const std::unique_ptr<Slot>& s, quint64 value) { return s->serial < value; });
    if (at == entries_.end() || (*at)->serial != serial)
        return -1;
    return int(at - entries_.begin());
}

int UserList::firstRow(const QHash<QString, Serials>& index, const QString& key) const
{
    const auto it = index.constFind(key);
    if (it == index.constEnd() || it->isEmpty())
        return -1;
    return rowOfSerial(it->first());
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
    return count() > before ? count() - 1 : -1;
}

void UserList::addAll(const QList<UserEntry>& all)
{
    const qsizetype room = std::max<qsizetype>(0, maxEntries_ - count());
    if (all.size() > room && !fillReported_) {
        fillReported_ = true;
        emit filled(maxEntries_);
    }
    const QList<UserEntry> entries = all.size() > room ? all.first(room) : all;
    if (entries.isEmpty())
        return;
    const int first = count();
    const int last = first + int(entries.size()) - 1;
    emit rowsAboutToBeInserted(first, last);
    if (entries.size() > 1) {
        // Room for the whole batch at once. Exact reserves on single additions
        // would reallocate every time; those grow the usual way.
        // A names burst comes as many batches: grow geometrically, not to fit.
        const qsizetype needed = qsizetype(entries_.size()) + entries.size();
        const qsizetype grown = std::max(needed, 2 * qsizetype(entries_.size()));
        if (qsizetype(entries_.capacity()) < needed)
            entries_.reserve(size_t(grown));
        if (exact_.capacity() < needed) {
            exact_.reserve(grown);
            folded_.reserve(grown);
        }
    }
    for (const UserEntry& e : entries) {
        entries_.push_back(std::make_unique<Slot>(Slot{nextSerial_++, e}));
        index(*entries_.back());
    }
    emit rowsInserted(first, last);
    emit countChanged(count());
}

int UserList::indexOf(const QString& nick) const
{
    return firstRow(exact_, nick);
}

int UserList::indexOfCaseInsensitive(const QString& nick) const
{
    return firstRow(folded_, nick.toCaseFolded());
}

QList<int> UserList::rowsOf(const QString& nick) const
{
    QList<int> rows;
    const auto it = exact_.constFind(nick);
    if (it == exact_.constEnd())
        return rows;
    rows.reserve(it->size());
    for (quint64 serial : *it)
        rows.append(rowOfSerial(serial));
    return rows;
}

QList<int> UserList::rowsWithVirtualIp(const QString& virtualIp) const
{
    QList<int> rows;
    if (virtualIp.isEmpty()) {
        for (int row = 0; row < count(); ++row)
            if (entries_[size_t(row)]->entry.virtualIp.isEmpty())
                rows.append(row);
        return rows;
    }
    const auto it = byVirtualIp_.constFind(virtualIp);
    if (it == byVirtualIp_.constEnd())
        return rows;
    rows.reserve(it->size());
    for (quint64 serial : *it)
        rows.append(rowOfSerial(serial));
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
    unindex(*entries_[size_t(row)]);
    entries_.erase(entries_.begin() + row);
    fillReported_ = false;
    emit rowRemoved(row);
    emit countChanged(count());
}

void UserList::clear()
{
    emit aboutToBeCleared();
    entries_.clear();
    exact_.clear();
    folded_.clear();
    byVirtualIp_.clear();
    fillReported_ = false;
    emit cleared();
    emit countChanged(0);
}

void UserList::setIcon(int row, int icon)
{
    if (row < 0 || row >= count())
        return;
    entries_[size_t(row)]->entry.icon = icon;
    emit rowChanged(row);
}

void UserList::setColor(int row, int color)
{
    if (row < 0 || row >= count())
        return;
    entries_[size_t(row)]->entry.color = color;
    emit rowChanged(row);
}

void UserList::setVirtualIp(int row, const QString& virtualIp)
{
    if (row < 0 || row >= count())
        return;
    Slot& slot = *entries_[size_t(row)];
    take(byVirtualIp_, slot.entry.virtualIp, slot.serial);
    slot.entry.virtualIp = virtualIp;
    if (!virtualIp.isEmpty()) {
        // Keep the serial list ascending: this slot may sit before others of that address.
        Serials& serials = byVirtualIp_[virtualIp];
        serials.insert(std::lower_bound(serials.begin(), serials.end(), slot.serial), slot.serial);
    }
    emit rowChanged(row);
}

void UserList::setState(int row, const QString& state)
{
    if (row < 0 || row >= count())
        return;
    entries_[size_t(row)]->entry.state = state;
    emit rowChanged(row);
}

bool UserList::markIgnored(const QString& nick, const QString& mode)
{
    const bool ignore = mode == QStringLiteral("+");
    if (!ignore && mode != QStringLiteral("-"))
        return false;
    const int row = indexOfCaseInsensitive(nick);
    if (row < 0)
        return false;
    UserEntry& e = entries_[size_t(row)]->entry;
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
