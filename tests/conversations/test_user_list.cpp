/*
 * Checks UserList through the notifications a following view receives and through its lookups.
 * Notifications turns each signal into a text line, so tests compare exact sequences of insert,
 * remove, change, clear and count events. The randomised tests keep a plain QList of entries
 * beside the list. After each step they compare counts, rows, and exact, caseless and virtual-IP
 * lookups against linear walks, to show the indexes stay in step through additions, removals,
 * renames, gap sweeps and clears. setMaxEntries bounds the list, and an overflow is reported
 * through filled.
 */
#include "conversations/UserList.h"
#include "support/QtPrinters.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::UserEntry;
using conversations::UserList;

namespace {

// What a view following the list is told, one line per notification.
struct Notifications {
    // Lines pile up here until take() hands them over and resets the log.
    QStringList log;
    explicit Notifications(UserList& list)
    {
        // Ranges are logged as first-last rows, so a three-entry batch after one existing row
        // reads 1-3.
        QObject::connect(&list, &UserList::rowsAboutToBeInserted, [this](int f, int l) {
            log.append(QStringLiteral("before insert %1-%2").arg(f).arg(l));
        });
        QObject::connect(&list, &UserList::rowsInserted,
                         [this](int f, int l) { log.append(QStringLiteral("insert %1-%2").arg(f).arg(l)); });
        QObject::connect(&list, &UserList::rowAboutToBeRemoved,
                         [this](int r) { log.append(QStringLiteral("before remove %1").arg(r)); });
        QObject::connect(&list, &UserList::rowRemoved,
                         [this](int r) { log.append(QStringLiteral("remove %1").arg(r)); });
        QObject::connect(&list, &UserList::rowChanged,
                         [this](int r) { log.append(QStringLiteral("change %1").arg(r)); });
        QObject::connect(&list, &UserList::aboutToBeCleared, [this] { log.append(QStringLiteral("before clear")); });
        QObject::connect(&list, &UserList::cleared, [this] { log.append(QStringLiteral("clear")); });
        QObject::connect(&list, &UserList::countChanged,
                         [this](int n) { log.append(QStringLiteral("count %1").arg(n)); });
    }
    // std::exchange returns the lines seen since the last take() and leaves the log empty.
    QStringList take() { return std::exchange(log, {}); }
};

struct UserListTest : ::testing::Test {
    UserList list;
    Notifications seen{list};

    // Each nick gets the virtual IP ip- plus its lower-cased spelling. The setup notifications are
    // thrown away so each test sees only its own steps.
    void fill(const QStringList& nicks)
    {
        for (const QString& n : nicks)
            list.add(n, conversations::kIconUser, QStringLiteral("ip-") + n.toLower());
        seen.take();
    }
};

TEST_F(UserListTest, AddAppendsOneRowAndTellsTheView)
{
    fill({"ana"});
    // add returns the new row: bob after ana lands in row 1, and the view is told before insert
    // 1-1, insert 1-1, count 2.
    EXPECT_EQ(list.add(QStringLiteral("bob"), conversations::kIconPrefixed, QStringLiteral("v1"),
                       conversations::kOwnNickColor),
              1);
    const UserEntry& e = list.at(1);
    EXPECT_EQ(e.nick, QStringLiteral("bob"));
    EXPECT_EQ(e.icon, conversations::kIconPrefixed);
    EXPECT_EQ(e.color, conversations::kOwnNickColor);
    EXPECT_EQ(e.virtualIp, QStringLiteral("v1"));
    EXPECT_EQ(seen.take(), (QStringList{"before insert 1-1", "insert 1-1", "count 2"}));
}

TEST_F(UserListTest, AddAllInsertsTheWholeBatchAsOneRange)
{
    fill({"ana"});
    QList<UserEntry> batch;
    for (const char* n : {"b", "c", "d"})
        batch.append(UserEntry{QString::fromLatin1(n)});
    // A batch of three after one existing entry is announced once as rows 1-3; an empty batch
    // emits nothing at all.
    list.addAll(batch);
    EXPECT_EQ(list.nicks(), (QStringList{"ana", "b", "c", "d"}));
    EXPECT_EQ(seen.take(), (QStringList{"before insert 1-3", "insert 1-3", "count 4"}));
    list.addAll({});
    EXPECT_TRUE(seen.take().isEmpty());
}

TEST_F(UserListTest, AFullListLeavesNewNicksOutAndSaysSoOnce)
{
    // Bound 4: after ana and bob, only c and d of the four-entry batch fit (rows 2-3). e and f are
    // dropped, yet filled fires just once with the bound.
    list.setMaxEntries(4);
    QList<int> fills;
    QObject::connect(&list, &UserList::filled, [&](int max) { fills.append(max); });
    fill({"ana", "bob"});
    QList<UserEntry> batch;
    for (const char* n : {"c", "d", "e", "f"})
        batch.append(UserEntry{QString::fromLatin1(n)});
    list.addAll(batch);
    EXPECT_EQ(list.nicks(), (QStringList{"ana", "bob", "c", "d"}));
    EXPECT_EQ(seen.take(), (QStringList{"before insert 2-3", "insert 2-3", "count 4"}));
    // A single add on a full list returns -1, inserts nothing and emits no row notification.
    EXPECT_EQ(list.add(QStringLiteral("g")), -1);
    EXPECT_FALSE(list.contains(QStringLiteral("g")));
    EXPECT_TRUE(seen.take().isEmpty());
    EXPECT_EQ(fills, QList<int>{4});

    // Room again: the next nick goes in, and a new overflow is told again.
    list.removeFirst(QStringLiteral("ana"));
    EXPECT_EQ(list.add(QStringLiteral("g")), 3);
    EXPECT_EQ(list.add(QStringLiteral("h")), -1);
    EXPECT_EQ(fills, (QList<int>{4, 4}));
    list.clear();
    EXPECT_EQ(list.add(QStringLiteral("i")), 0);
}

TEST_F(UserListTest, RemoveFirstTakesOnlyTheFirstExactMatch)
{
    fill({"ana", "Ana", "bob", "ana"});
    // Only the first exact match goes, and later rows shift down: the second ana moves from row 3
    // to row 2.
    EXPECT_EQ(list.removeFirst(QStringLiteral("ana")), 0);
    EXPECT_EQ(list.nicks(), (QStringList{"Ana", "bob", "ana"}));
    EXPECT_EQ(seen.take(), (QStringList{"before remove 0", "remove 0", "count 3"}));

    // removeFirst is case sensitive: ANA matches nothing, returns -1 and emits nothing.
    EXPECT_EQ(list.removeFirst(QStringLiteral("ANA")), -1);
    EXPECT_EQ(list.nicks(), (QStringList{"Ana", "bob", "ana"}));
    EXPECT_TRUE(seen.take().isEmpty());

    EXPECT_EQ(list.removeFirst(QStringLiteral("ana")), 2);
    EXPECT_EQ(list.nicks(), (QStringList{"Ana", "bob"}));
}

TEST_F(UserListTest, FindsExactlyOrIgnoringLetterCase)
{
    fill({"Ana", "bob", "ana", "ÉRIC"});
    struct Case {
        const char* name;
        const char* nick;
        int exact;
        int caseless;
    };
    // indexOf finds the first exact spelling, while indexOfCaseInsensitive finds the first row in
    // any letter case, including accented capitals, so éric finds ÉRIC. contains follows the exact
    // lookup only.
    const Case cases[] = {
        {"exact spelling", "ana", 2, 0},
        {"first of two case variants", "Ana", 0, 0},
        {"other case only", "BOB", -1, 1},
        {"accented capitals", "éric", -1, 3},
        {"absent", "carla", -1, -1},
        {"empty", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString nick = QString::fromUtf8(c.nick);
        EXPECT_EQ(list.indexOf(nick), c.exact);
        EXPECT_EQ(list.indexOfCaseInsensitive(nick), c.caseless);
        EXPECT_EQ(list.contains(nick), c.exact >= 0);
    }
}

TEST_F(UserListTest, SettersChangeOneRowAndTellTheView)
{
    fill({"ana", "bob", "carla"});
    // Each setter emits one change for its row, so three setters on row 1 give three change 1
    // lines.
    list.setIcon(1, conversations::kIconIgnored);
    list.setColor(1, conversations::kIgnoredColor);
    list.setState(1, QStringLiteral("Registrado"));
    list.setVirtualIp(2, QStringLiteral("ip-ana"));
    EXPECT_EQ(list.at(1).icon, conversations::kIconIgnored);
    EXPECT_EQ(list.at(1).color, conversations::kIgnoredColor);
    EXPECT_EQ(list.at(1).state, QStringLiteral("Registrado"));
    // Rows come back in ascending order: row 0 got ip-ana from fill, and row 2 was just given the
    // same IP.
    EXPECT_EQ(list.rowsWithVirtualIp(QStringLiteral("ip-ana")), (QList<int>{0, 2}));
    EXPECT_TRUE(list.rowsWithVirtualIp(QStringLiteral("ip-carla")).isEmpty());
    EXPECT_EQ(seen.take(), (QStringList{"change 1", "change 1", "change 1", "change 2"}));

    // Out-of-range rows such as 7 and -1 are ignored and produce no notification.
    list.setIcon(7, conversations::kIconOwn);
    list.setColor(-1, 0);
    EXPECT_TRUE(seen.take().isEmpty());
}

TEST_F(UserListTest, ClearEmptiesTheListAndItsIndexes)
{
    fill({"ana", "bob"});
    // clear() emits before clear, clear and count 0, and empties every index, so a fresh add
    // starts again at row 0.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("ana")), -1);
    EXPECT_EQ(list.indexOfCaseInsensitive(QStringLiteral("BOB")), -1);
    EXPECT_TRUE(list.rowsWithVirtualIp(QStringLiteral("ip-ana")).isEmpty());
    EXPECT_EQ(seen.take(), (QStringList{"before clear", "clear", "count 0"}));
    EXPECT_EQ(list.add(QStringLiteral("ana")), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("ana")), 0);
}

TEST_F(UserListTest, MarkIgnoredMarksTheFirstEntryWhateverItsLetterCase)
{
    // Row 1 (Ana) is the first caseless match for every spelling of ana. Row 2 must never change,
    // and row 1 starts with kOwnNickColor.
    fill({"x", "Ana", "ana"});
    list.setColor(1, conversations::kOwnNickColor);
    seen.take();
    struct Case {
        const char* name;
        const char* nick;
        const char* mode;
        bool matched;
        int icon;
        int color;
    };
    // A + mode sets the ignored icon and colour. A - mode returns to kIconUser and kDefaultColor,
    // not to the colour the row had before. Any other mode, or an absent nick, returns false and
    // changes nothing; each match emits exactly one notification.
    const Case cases[] = {
        {"ignore in other case", "ANA", "+", true, conversations::kIconIgnored, conversations::kIgnoredColor},
        {"unignore back to an ordinary user", "ana", "-", true, conversations::kIconUser, conversations::kDefaultColor},
        {"unknown mode changes nothing", "ana", "*", false, conversations::kIconUser, conversations::kDefaultColor},
        {"absent nick changes nothing", "zoe", "+", false, conversations::kIconUser, conversations::kDefaultColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.markIgnored(QString::fromLatin1(c.nick), QString::fromLatin1(c.mode)), c.matched);
        EXPECT_EQ(list.at(1).icon, c.icon);
        EXPECT_EQ(list.at(1).color, c.color);
        EXPECT_EQ(list.at(2).icon, conversations::kIconUser);
        EXPECT_EQ(seen.take().size(), c.matched ? 1 : 0);
    }
}

// The indexes beside the entries must agree with a plain walk through them
// after any mix of additions, removals and renames.
TEST(UserListIndex, AgreesWithAPlainWalkAfterManyChanges)
{
    UserList list;
    QList<UserEntry> reference;
    // A fixed seed makes a failing step number reproducible.
    QRandomGenerator random(20240611);
    // The pool holds case variants of one nick, a prefixed nick and the empty string, so the exact
    // and caseless indexes meet collisions; the IPs include an empty one too.
    const QStringList pool = {"ana", "Ana", "ANA", "bob", "Bob", "carla", "dan", "eva", "@x", ""};
    const QStringList ips = {"ip1", "ip2", "ip3", ""};

    // The three walk lambdas give the reference answers by scanning the plain list in row order.
    auto walkExact = [&](const QString& nick) {
        for (int i = 0; i < reference.size(); ++i)
            if (reference[i].nick == nick)
                return i;
        return -1;
    };
    auto walkCaseless = [&](const QString& nick) {
        for (int i = 0; i < reference.size(); ++i)
            if (reference[i].nick.compare(nick, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    auto walkIp = [&](const QString& ip) {
        QList<int> rows;
        for (int i = 0; i < reference.size(); ++i)
            if (reference[i].virtualIp == ip)
                rows.append(i);
        return rows;
    };

    for (int step = 0; step < 3000; ++step) {
        const QString nick = pool[random.bounded(int(pool.size()))];
        const QString ip = ips[random.bounded(int(ips.size()))];
        // Five outcomes: add is twice as likely as each of the others, and a clear happens only on
        // one in 40 of its own draws.
        switch (random.bounded(5)) {
        case 0:
        case 1:
            list.add(nick, 1, ip);
            reference.append(UserEntry{nick, 1, conversations::kDefaultColor, ip});
            break;
        case 2: {
            const int row = walkExact(nick);
            // removeFirst must report the same row as the first exact match in the reference, or
            // -1 when the nick is absent.
            ASSERT_EQ(list.removeFirst(nick), row);
            if (row >= 0)
                reference.removeAt(row);
            break;
        }
        case 3:
            if (!reference.isEmpty()) {
                const int row = random.bounded(int(reference.size()));
                list.setVirtualIp(row, ip);
                reference[row].virtualIp = ip;
            }
            break;
        case 4:
            if (random.bounded(40) == 0) {
                list.clear();
                reference.clear();
            }
            break;
        }
        // After every step the count and every probe nick and IP must agree with the walks.
        ASSERT_EQ(list.count(), reference.size()) << "step " << step;
        for (const QString& probe : pool) {
            ASSERT_EQ(list.indexOf(probe), walkExact(probe)) << "step " << step;
            ASSERT_EQ(list.indexOfCaseInsensitive(probe), walkCaseless(probe)) << "step " << step;
        }
        for (const QString& probe : ips)
            ASSERT_EQ(list.rowsWithVirtualIp(probe), walkIp(probe)) << "step " << step;
    }
}

}  // namespace

namespace {

// Removals leave gaps that are swept out later: rows, lookups and the bound
// must hold across batches, removals at any row, renames and sweeps.
TEST(UserListGaps, RowsAndLookupsHoldThroughRemovalsAnywhere)
{
    struct Case {
        const char* name;
        int bound;
        int batch;      // entries per names line
        int removeOdds; // one removal in this many steps
    };
    // The batch size and the removal odds shape each run: large batches with frequent removals,
    // single adds with renames, and a bound low enough to be reached.
    const Case cases[] = {
        {"part flood against a big list", 100000, 40, 2},
        {"joins and renames", 100000, 1, 3},
        {"at the bound", 60, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserList list;
        list.setMaxEntries(c.bound);
        QList<UserEntry> reference;
        QRandomGenerator random(77);
        int next = 0;
        int removed = 0;
        for (int step = 0; step < 1500; ++step) {
            // kind runs from 0 to removeOdds: 0 renames, 1 removes, and every other value adds a
            // batch. An empty reference always falls through to a batch.
            const int kind = int(random.bounded(c.removeOdds + 1));
            if (kind == 0 && !reference.isEmpty()) {
                // A rename in the middle of the list moves the nick to the end.
                const int row = int(random.bounded(int(reference.size())));
                // Remove plus append models a rename, moving the nick to the end. Its IP uses next
                // after the increment, modulo 5.
                list.removeAt(row);
                reference.removeAt(row);
                const QString renamed = QStringLiteral("Renamed%1").arg(next++);
                list.add(renamed, conversations::kIconUser, QStringLiteral("ip%1").arg(next % 5));
                reference.append(UserEntry{renamed, conversations::kIconUser, conversations::kDefaultColor,
                                           QStringLiteral("ip%1").arg(next % 5)});
            } else if (kind == 1 && !reference.isEmpty()) {
                const int row = int(random.bounded(int(reference.size())));
                const QString nick = reference[row].nick;
                // Every nick generated here is unique, so removing by name must hit exactly the
                // chosen row.
                ASSERT_EQ(list.removeFirst(nick), row);
                reference.removeAt(row);
                ++removed;
            } else {
                QList<UserEntry> batch;
                for (int i = 0; i < c.batch; ++i)
                    batch.append(UserEntry{QStringLiteral("nick%1").arg(next++)});
                list.addAll(batch);
                // The reference keeps only as much of the batch as the bound allows. With bound
                // 60, 56 entries and a batch of 7, room is 4 and only the first 4 go in.
                const qsizetype room = std::max<qsizetype>(0, c.bound - reference.size());
                reference.append(batch.first(std::min(room, batch.size())));
            }
            ASSERT_EQ(list.count(), reference.size()) << "step " << step;
            ASSERT_LE(list.count(), c.bound);
            // The full row-by-row check runs on every 50th step and whenever the list has fewer
            // than 80 entries.
            if (step % 50 == 0 || list.count() < 80) {
                for (int row = 0; row < reference.size(); ++row) {
                    ASSERT_EQ(list.at(row).nick, reference[row].nick) << "step " << step;
                    ASSERT_EQ(list.indexOf(reference[row].nick), row) << "step " << step;
                    // The nicks stay distinct even ignoring letter case, so the upper-cased
                    // spelling must find the same row.
                    ASSERT_EQ(list.indexOfCaseInsensitive(reference[row].nick.toUpper()), row) << "step " << step;
                }
                for (int ip = 0; ip < 5; ++ip) {
                    const QString key = QStringLiteral("ip%1").arg(ip);
                    QList<int> rows;
                    for (int row = 0; row < reference.size(); ++row)
                        if (reference[row].virtualIp == key)
                            rows.append(row);
                    ASSERT_EQ(list.rowsWithVirtualIp(key), rows) << "step " << step;
                }
            }
        }
        // Confirms the removal branch ran at least once in each case.
        ASSERT_GT(removed, 0);
        QStringList names;
        for (const UserEntry& e : reference)
            names.append(e.nick);
        EXPECT_EQ(list.nicks(), names);
    }
}

}  // namespace

namespace {

// A names reply repeats nicks (listed already, or twice in one line): only
// the new ones go in, once, in the order they came, within the bound.
TEST(UserListAddMissing, LeavesOutRepeatsAndKeepsOrder)
{
    struct Case {
        const char* name;
        QStringList listed;
        QStringList line;
        int bound;
        QStringList after;
        int inserted;  // rows in the one insertion, 0 for none
    };
    // inserted counts the rows in the single insertion range, which starts at the number already
    // listed. For example, listed already has two entries and one new nick, giving 2-2.
    const Case cases[] = {
        {"all new", {"ana"}, {"bob", "carla"}, 100, {"ana", "bob", "carla"}, 2},
        {"listed already", {"ana", "bob"}, {"bob", "dan", "ana"}, 100, {"ana", "bob", "dan"}, 1},
        {"twice in the line", {}, {"eva", "eva", "fe", "eva"}, 100, {"eva", "fe"}, 2},
        {"other letter case is another nick", {"Ana"}, {"ana", "ANA", "Ana"}, 100, {"Ana", "ana", "ANA"}, 2},
        {"nothing new", {"ana"}, {"ana", "ana"}, 100, {"ana"}, 0},
        {"repeats do not use up the bound", {"ana"}, {"ana", "bob", "bob", "carla", "dan"}, 3,
         {"ana", "bob", "carla"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserList list;
        list.setMaxEntries(c.bound);
        for (const QString& nick : c.listed)
            list.add(nick);
        // Attached after the initial adds, so only the notifications from addMissing are recorded.
        Notifications seen(list);
        QList<UserEntry> line;
        for (const QString& nick : c.line)
            line.append(UserEntry{nick});
        list.addMissing(line);
        EXPECT_EQ(list.nicks(), c.after);
        // Keeps both before insert and insert lines; there must be one pair or none.
        const QStringList log = seen.log.filter(QStringLiteral("insert"));
        if (c.inserted == 0) {
            EXPECT_TRUE(log.isEmpty());
        } else {
            const int first = int(c.listed.size());
            const QString range = QStringLiteral("%1-%2").arg(first).arg(first + c.inserted - 1);
            EXPECT_EQ(log, QStringList({QStringLiteral("before insert ") + range, QStringLiteral("insert ") + range}));
        }
        for (int row = 0; row < c.after.size(); ++row) {
            EXPECT_EQ(list.indexOf(c.after[row]), row);
            // rowsOf lists every row holding the nick; after addMissing each nick appears exactly
            // once.
            EXPECT_EQ(list.rowsOf(c.after[row]), QList<int>{row});
        }
    }
}

// Many nicks sharing probe runs of the nick table: lookups by any letter
// case must keep finding every entry after removals in the middle of runs,
// sweeps of the gaps and a clear.
TEST(UserListAddMissing, LookupsHoldWhileNicksComeAndGoInBulk)
{
    UserList list;
    QStringList reference;
    QRandomGenerator random(4242);
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        QList<UserEntry> line;
        for (int i = 0; i < 300; ++i)
            line.append(UserEntry{QStringLiteral("Nick\u00d1%1").arg(next++)});
        list.addMissing(line);
        for (const UserEntry& e : line)
            reference.append(e.nick);
        for (int i = 0; i < 200 && !reference.isEmpty(); ++i) {
            const int row = int(random.bounded(int(reference.size())));
            ASSERT_EQ(list.removeFirst(reference[row]), row);
            reference.removeAt(row);
        }
        // A clear partway through checks that the indexes recover and keep working afterwards.
        if (round == 25) {
            list.clear();
            reference.clear();
        }
        ASSERT_EQ(list.count(), reference.size());
        for (int row = 0; row < reference.size(); row += 7) {
            ASSERT_EQ(list.indexOf(reference[row]), row);
            // Lower-casing turns Ñ into ñ, so the caseless lookup must still find the row.
            ASSERT_EQ(list.indexOfCaseInsensitive(reference[row].toLower()), row);
        }
        // This is the lower-case spelling of the first nick ever added, so an exact lookup must
        // always miss it.
        ASSERT_EQ(list.indexOf(QStringLiteral("nick\u00f10")), -1);
    }
    EXPECT_EQ(list.nicks(), reference);
}

}  // namespace
