/*
 * Tests the ignore list and the marking of ignored nicks in user lists. Stored nicks compare
 * without regard to letter case. Empty nicks, the user's own nick and any mode other than "+" or
 * "-" are refused, and the list holds at most kSlots entries. The fixture records each emission of
 * the marked signal, so tests can check which changes were announced and in what order. The last
 * test checks that MarkIgnoredInList restyles a matching nick in the main list and in every room
 * window.
 */
#include "conversations/IgnoreList.h"
#include "conversations/RecordingRoomHost.h"
#include "conversations/RoomWindows.h"
#include "conversations/UserList.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using conversations::IgnoreList;
using conversations::IgnoreResult;

namespace {

// kPlus and kMinus are the only modes SetIgnore accepts, to ignore and to stop ignoring. kMe is
// the own nick passed as the last argument.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
const QString kMe = QStringLiteral("yo");

struct IgnoreFixture : ::testing::Test {
    IgnoreList list;
    QStringList marks;
    IgnoreFixture()
    {
        // Each emission is stored as the mode followed by the nick, for example "+Ana", so the
        // expected list gives the exact sequence of changes.
        QObject::connect(&list, &IgnoreList::marked,
                         [this](const QString& nick, const QString& mode) { marks.append(mode + nick); });
    }
};

TEST_F(IgnoreFixture, IgnoringTwiceStoresOnceSoOneUnignoreFreesTheNick)
{
    EXPECT_EQ(list.SetIgnore(QStringLiteral("Ana"), kPlus, kMe), IgnoreResult::Ignored);
    EXPECT_EQ(list.SetIgnore(QStringLiteral("ana"), kPlus, kMe), IgnoreResult::AlreadyIgnored);
    EXPECT_EQ(list.storedCount(), 1);
    EXPECT_TRUE(list.IsIgnored(QStringLiteral("ANA"), kMe));

    EXPECT_EQ(list.SetIgnore(QStringLiteral("ANA"), kMinus, kMe), IgnoreResult::Unignored);
    EXPECT_FALSE(list.IsIgnored(QStringLiteral("ana"), kMe));
    EXPECT_EQ(list.storedCount(), 0);
    // Removing a nick that is not stored returns NotIgnored and emits no mark, which is why the
    // marks below end at "-ANA".
    EXPECT_EQ(list.SetIgnore(QStringLiteral("ana"), kMinus, kMe), IgnoreResult::NotIgnored);

    // Marks follow every change; a repeated ignore marks again (the nick may have joined since).
    EXPECT_EQ(marks, (QStringList{"+Ana", "+ana", "-ANA"}));
}

TEST_F(IgnoreFixture, RefusedNicksAndModesStoreNothing)
{
    struct Case {
        const char* name;
        const char* nick;
        const char* mode;
    };
    // The own nick is compared without regard to case, so "YO" is refused just like "yo". Every
    // case must return Refused and leave the count at zero.
    const Case cases[] = {
        {"empty nick", "", "+"},
        {"own nick", "yo", "+"},
        {"own nick in capitals", "YO", "+"},
        {"unknown mode", "ana", "*"},
        {"empty mode", "ana", ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported inside the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.SetIgnore(QString::fromLatin1(c.nick), QString::fromLatin1(c.mode), kMe), IgnoreResult::Refused);
        EXPECT_EQ(list.storedCount(), 0);
    }
    EXPECT_TRUE(marks.isEmpty());
}

TEST_F(IgnoreFixture, EmptyAndOwnNicksAreNeverIgnored)
{
    EXPECT_FALSE(list.IsIgnored(QString(), kMe));
    list.SetIgnore(QStringLiteral("viejo"), kPlus, kMe);
    // After a nick change to a stored nick, it is the user's own and not ignored.
    EXPECT_FALSE(list.IsIgnored(QStringLiteral("Viejo"), QStringLiteral("viejo")));
    // IsIgnored takes the current own nick as its second argument, so the same stored entry counts
    // as ignored or not depending on who the user is now.
    EXPECT_TRUE(list.IsIgnored(QStringLiteral("Viejo"), kMe));
}

TEST_F(IgnoreFixture, AFullListSaysSoAndChangesNothing)
{
    // The list is filled with n0, n1 and so on up to kSlots entries. Marks are then cleared, so
    // only what happens after the list is full gets checked.
    for (int i = 0; i < IgnoreList::kSlots; ++i)
        ASSERT_EQ(list.SetIgnore(QStringLiteral("n") + QString::number(i), kPlus, kMe), IgnoreResult::Ignored);
    EXPECT_TRUE(list.isFull());
    marks.clear();

    // A new nick on a full list returns Full, is not stored and emits no mark.
    EXPECT_EQ(list.SetIgnore(QStringLiteral("otro"), kPlus, kMe), IgnoreResult::Full);
    EXPECT_FALSE(list.IsIgnored(QStringLiteral("otro"), kMe));
    EXPECT_TRUE(marks.isEmpty());
    // Only that the message exists is checked, not its wording.
    EXPECT_FALSE(conversations::ignoreListFullMessage().isEmpty());

    // A stored nick can still be ignored again, and freeing one makes room.
    EXPECT_EQ(list.SetIgnore(QStringLiteral("N7"), kPlus, kMe), IgnoreResult::AlreadyIgnored);
    EXPECT_EQ(list.SetIgnore(QStringLiteral("n7"), kMinus, kMe), IgnoreResult::Unignored);
    EXPECT_EQ(list.SetIgnore(QStringLiteral("otro"), kPlus, kMe), IgnoreResult::Ignored);
}

TEST(MarkIgnoredInList, MarksTheMainListAndEveryRoomWindowWhateverTheLetterCase)
{
    test::RecordingRoomHost host;
    // The factory gives each room window a FakeHtmlView, so the rooms open without a real HTML
    // view.
    conversations::RoomWindows rooms(host, [] { return std::make_unique<test::FakeHtmlView>(); });
    conversations::UserList mainList;
    mainList.add(QStringLiteral("ana"));
    conversations::FrmRoom* one = rooms.open(QStringLiteral("uno"));
    conversations::FrmRoom* two = rooms.open(QStringLiteral("dos"));
    one->users().add(QStringLiteral("Ana"));
    two->users().add(QStringLiteral("bob"));

    // "ANA" matches the main list's "ana" and room uno's "Ana". Room dos, which holds only bob,
    // keeps the plain user icon. The "-" call below puts back both the icon and the default
    // colour.
    conversations::MarkIgnoredInList(mainList, rooms, QStringLiteral("ANA"), kPlus);
    EXPECT_EQ(mainList.at(0).icon, conversations::kIconIgnored);
    EXPECT_EQ(mainList.at(0).color, conversations::kIgnoredColor);
    EXPECT_EQ(one->users().at(0).icon, conversations::kIconIgnored);
    EXPECT_EQ(two->users().at(0).icon, conversations::kIconUser);

    conversations::MarkIgnoredInList(mainList, rooms, QStringLiteral("ana"), kMinus);
    EXPECT_EQ(mainList.at(0).icon, conversations::kIconUser);
    EXPECT_EQ(mainList.at(0).color, conversations::kDefaultColor);
    EXPECT_EQ(one->users().at(0).icon, conversations::kIconUser);
}

}  // namespace
