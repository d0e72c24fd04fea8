/*
 * Tests for the room chat window built over a FrmRoom whose outgoing traffic is captured by a
 * RecordingRoomHost: layout and menus, sending text with style and colour codes, the style
 * buttons, the user count, scroll, closing, the user list's look, its popup and double-click, and
 * the colour pickers. Each fixture test builds host, room and window in that order, and the window
 * is held by a QPointer so closing tests can see it delete itself. A last test, outside the
 * fixture, checks how UserListModel's indexes and flags track a list that shrinks and then
 * disappears.
 */
#include "conversations/FrmRoom.h"
#include "conversations/RecordingRoomHost.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"
#include "ui/ColorCombo.h"
#include "ui/RoomWindowView.h"
#include "ui/UserListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <utility>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::FrmRoom;

namespace {

// Character that starts both colour fields of a sent message; the expected strings are this
// character followed by the digit text, for example kColor + "04".
const QChar kColor(3);

// Members are built in declaration order, so the host exists before the room takes it by
// reference, and the room exists before the window is built from it.
struct RoomWindowFixture : ::testing::Test {
    test::RecordingRoomHost host;
    // The tests expect this name to appear as "#amigos" in sent commands and as "Canal amigos" in
    // the window title.
    FrmRoom room{host, QStringLiteral("Amigos"), std::make_unique<test::FakeHtmlView>()};
    // QPointer becomes null once the window deletes itself after closing, which the closing tests
    // check with isNull.
    QPointer<ui::RoomWindowView> window = new ui::RoomWindowView(room, nullptr);

    RoomWindowFixture()
    {
        // Set in the constructor body, after room and window exist, so the host reports a
        // connected session with nick "yo" before any test body runs.
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
        // Shown so the user list lays out its rows and the mouse clicks and geometry lookups in
        // the tests act on a visible window.
        window->show();
    }
    // data() is null when a test already closed and destroyed the window; deleting a null pointer
    // does nothing.
    ~RoomWindowFixture() override { delete window.data(); }

    // Finds the top-level menu whose text, with the mnemonic '&' removed, equals title (so
    // "&Archivo" matches "Archivo") and returns its entry texts; separators come back as empty
    // strings, and an unknown title gives an empty list.
    QStringList menuEntries(const QString& title) const
    {
        for (QAction* a : window->menuBar()->actions()) {
            if (a->text().remove(u'&') != title)
                continue;
            QStringList entries;
            for (QAction* e : a->menu()->actions())
                entries.append(e->text());
            return entries;
        }
        return {};
    }
    // Same lookup as menuEntries but returns the first entry whose text matches exactly, or
    // nullptr, which callers dereference without checking.
    QAction* menuAction(const QString& title, const QString& entry) const
    {
        for (QAction* a : window->menuBar()->actions()) {
            if (a->text().remove(u'&') != title)
                continue;
            for (QAction* e : a->menu()->actions())
                if (e->text() == entry)
                    return e;
        }
        return nullptr;
    }
    // Viewport coordinates of the centre of the given row's first column, used as the click
    // position on the list's viewport.
    QPoint rowCenter(int row) const
    {
        ui::UserListView* list = window->userList();
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Delivers queued DeferredDelete events now, so an object scheduled with deleteLater is
    // actually destroyed before the test checks the QPointer.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(RoomWindowFixture, LooksLikeAChatWindowOfItsRoom)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Canal amigos"));
    EXPECT_GE(window->width(), 600);
    EXPECT_GE(window->height(), 420);
    // The empty string is the separator between Guardar and Cerrar.
    EXPECT_EQ(menuEntries(QStringLiteral("Archivo")), (QStringList{"Guardar", "", "Cerrar"}));
    EXPECT_EQ(menuEntries(QStringLiteral("Acciones")), (QStringList{"Scroll", "Limpiar"}));
    EXPECT_TRUE(window->scrollAction()->isCheckable());
    EXPECT_TRUE(window->scrollAction()->isChecked());
    EXPECT_EQ(window->countBox()->toolTip(), QStringLiteral("Usuarios en el canal/ Users in the channels"));
    EXPECT_TRUE(window->countBox()->isReadOnly());
    EXPECT_EQ(window->sendButton()->text(), QStringLiteral("Enviar"));
    EXPECT_EQ(window->boldButton()->text(), QStringLiteral("N"));
    EXPECT_EQ(window->underlineButton()->text(), QStringLiteral("S"));
    EXPECT_EQ(window->italicButton()->text(), QStringLiteral("I"));
}

TEST_F(RoomWindowFixture, EnterSendsWithTheWindowsCodesAndEmptiesTheBox)
{
    QTest::mouseClick(window->boldButton(), Qt::LeftButton);
    QTest::mouseClick(window->italicButton(), Qt::LeftButton);
    // Index 4 of the foreground picker and index 1 of the background picker become kColor + "04"
    // and kColor + "0,1" in the recorded call.
    emit window->foreColorPicker()->activated(4);  // red
    emit window->backColorPicker()->activated(1);  // black
    QTest::keyClicks(window->inputBox(), QStringLiteral("hola"));
    QTest::keyClick(window->inputBox(), Qt::Key_Return);

    ASSERT_EQ(host.roomMsgs.size(), 1);
    const auto& call = host.roomMsgs.first();
    EXPECT_EQ(call.Says, QStringLiteral("hola"));
    EXPECT_EQ(call.Canalillo, QStringLiteral("#amigos"));
    EXPECT_EQ(call.Negrita, QString(QChar(2)));
    // Underline was never switched on, so its field is empty rather than holding a code.
    EXPECT_EQ(call.Subrayada, QString());
    EXPECT_EQ(call.Italica, QString(QChar(22)));
    EXPECT_EQ(call.color1, kColor + QStringLiteral("04"));
    EXPECT_EQ(call.color2, kColor + QStringLiteral("0,1"));
    EXPECT_EQ(window->inputBox()->text(), QString());
    // Enter empties both the visible box and the room's Text2.
    EXPECT_EQ(room.Text2(), QString());
}

// Unlike Enter, the Enviar button sends the text but keeps it in the box.
TEST_F(RoomWindowFixture, AClickOnEnviarLeavesTheText)
{
    QTest::keyClicks(window->inputBox(), QStringLiteral("hola"));
    QTest::mouseClick(window->sendButton(), Qt::LeftButton);
    ASSERT_EQ(host.roomMsgs.size(), 1);
    EXPECT_EQ(host.roomMsgs.first().Says, QStringLiteral("hola"));
    EXPECT_EQ(window->inputBox()->text(), QStringLiteral("hola"));
}

TEST_F(RoomWindowFixture, StyleButtonsShowAMinusWhileOnAndStyleTheInputBox)
{
    struct Case {
        const char* name;
        QToolButton* button;
        const char* letter;
        bool (QFont::*style)() const;
    };
    // Each case pairs a button with its idle letter and a QFont getter called through a member
    // pointer on the input box's font.
    const Case cases[] = {
        {"bold", window->boldButton(), "N", &QFont::bold},
        {"underline", window->underlineButton(), "S", &QFont::underline},
        {"italic", window->italicButton(), "I", &QFont::italic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each button is clicked twice, so it is back off before the next case and the cases do
        // not affect one another.
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(c.button->text(), QStringLiteral("-"));
        EXPECT_TRUE((window->inputBox()->font().*c.style)());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(c.button->text(), QString::fromLatin1(c.letter));
        EXPECT_FALSE((window->inputBox()->font().*c.style)());
    }
}

TEST_F(RoomWindowFixture, CountBoxFollowsTheList)
{
    EXPECT_EQ(window->countBox()->text(), QStringLiteral("0"));
    // The '@' prefix belongs to one nick, so three names give a count of 3; removing bob brings it
    // to 2 and the list's row count agrees.
    room.addNames(QStringLiteral("@ana bob yo"));
    EXPECT_EQ(window->countBox()->text(), QStringLiteral("3"));
    room.NickPart(QStringLiteral("bob"), QStringLiteral("amigos"));
    EXPECT_EQ(window->countBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(window->userList()->model()->rowCount(), 2);
}

TEST_F(RoomWindowFixture, ScrollEntryTogglesTheRoomsScroll)
{
    // The action starts checked, so the first trigger turns the room's scroll off and the second
    // turns it back on.
    window->scrollAction()->trigger();
    EXPECT_FALSE(room.RoomScroll());
    EXPECT_FALSE(window->scrollAction()->isChecked());
    window->scrollAction()->trigger();
    EXPECT_TRUE(room.RoomScroll());
    EXPECT_TRUE(window->scrollAction()->isChecked());
}

TEST_F(RoomWindowFixture, ClosingTheWindowSaysGoodbyeAndTheWindowGoesAway)
{
    // Closing sends exactly one PART line, marks the room closed, and the window is gone once
    // deferred deletes are delivered.
    window->close();
    EXPECT_EQ(host.sent, QStringList{"PART #amigos :Zuv_Platicon [http://quibra.example.org Bye :D ]"});
    EXPECT_TRUE(room.isClosed());
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(RoomWindowFixture, CerrarClosesLikeTheCloseBox)
{
    // The menu entry goes through the same close path: one line sent and the window destroyed.
    menuAction(QStringLiteral("Archivo"), QStringLiteral("Cerrar"))->trigger();
    EXPECT_EQ(host.sent.size(), 1);
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(RoomWindowFixture, UserListDrawsIconsAndColours)
{
    room.users().add(QStringLiteral("ana"), conversations::kIconUser);
    room.users().add(QStringLiteral("troll"), conversations::kIconIgnored, {}, conversations::kIgnoredColor);
    room.users().add(QStringLiteral("yo"), conversations::kIconOwn, {}, conversations::kOwnNickColor);
    room.users().add(QStringLiteral("op"), conversations::kIconPrefixed, QStringLiteral("v-op"));
    QAbstractItemModel* model = window->userList()->model();

    QList<QImage> images;
    for (int row = 0; row < 4; ++row) {
        const QIcon icon = model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull());
        images.append(icon.pixmap(16, 16).toImage());
    }
    // Every pair of the four rendered icons is compared, so each icon kind must look distinct at
    // 16 pixels.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(images[a], images[b]) << "icons " << a + 1 << " and " << b + 1 << " look the same";

    // A plain user sets no foreground, so the view falls back to its default colour.
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(model->data(model->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(149, 183, 244));
    // Column 1 shows the third argument given to add.
    EXPECT_EQ(model->data(model->index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("v-op"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ipvirtual"));

    // One changed row, not a rebuilt list.
    room.ignora(QStringLiteral("ANA"), QStringLiteral("+"));
    // Ignoring "ANA" with "+" recolours row 0, so the nick match ignores letter case and the
    // existing row is updated in place.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(192, 192, 192));
}

TEST_F(RoomWindowFixture, RightButtonOverANickOpensItsPopup)
{
    room.addNames(QStringLiteral("ana bob"));
    // Right-clicking row 1 reports bob as selected to the host and opens the popup, found by its
    // object name.
    QTest::mouseClick(window->userList()->viewport(), Qt::RightButton, {}, rowCenter(1));
    EXPECT_EQ(host.selected, QStringLiteral("bob"));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("roomUserPopup"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* a : menu->actions())
        entries.append(a->text());
    EXPECT_EQ(entries, (QStringList{"Privado Libre", "", "Copiar Nick", "Mencionar", "Ignorar a: bob", "",
                                    "Quien es: bob"}));
    // The last entry, "Quien es: bob", sends a WHOIS for that nick.
    menu->actions().last()->trigger();
    EXPECT_EQ(host.sent, QStringList{"WHOIS bob"});
    menu->close();
}

TEST_F(RoomWindowFixture, DoubleClickOpensAPrivateWindow)
{
    room.addNames(QStringLiteral("ana bob"));
    // Double-clicking row 0 asks the host to open a private window for ana.
    QTest::mouseDClick(window->userList()->viewport(), Qt::LeftButton, {}, rowCenter(0));
    EXPECT_EQ(host.privates, QStringList{"ana"});
}

TEST_F(RoomWindowFixture, ColourPickersHoldSixteenSwatchesAndAnEmptyEntry)
{
    for (QComboBox* combo : {window->foreColorPicker(), window->backColorPicker()}) {
        // Sixteen swatch entries with icons plus a seventeenth blank one, and no entry is selected
        // at first.
        ASSERT_EQ(combo->count(), 17);
        EXPECT_EQ(combo->currentIndex(), -1);
        for (int i = 0; i < 16; ++i)
            EXPECT_FALSE(combo->itemIcon(i).isNull()) << "entry " << i + 1;
        EXPECT_TRUE(combo->itemIcon(16).isNull());
        EXPECT_EQ(combo->itemText(16), QString());
        // Combo index 16 maps to entry 17.
        EXPECT_EQ(ui::colorComboEntry(combo, 16), 17);
    }
    EXPECT_EQ(window->foreColorPicker()->toolTip(), QStringLiteral("Color de escritura / Font color"));
    EXPECT_EQ(window->backColorPicker()->toolTip(), QStringLiteral("Color de fondo/Background Color"));
    // The swatches are the message colours: entry 5 is red, entry 14 fuchsia.
    const QImage red = window->foreColorPicker()->itemIcon(4).pixmap(28, 14).toImage();
    // The centre pixel of the swatch is sampled so the icon's border, if any, does not affect the
    // colour check.
    EXPECT_EQ(red.pixelColor(red.width() / 2, red.height() / 2), QColor(Qt::red));
    const QImage fuchsia = window->foreColorPicker()->itemIcon(13).pixmap(28, 14).toImage();
    EXPECT_EQ(fuchsia.pixelColor(fuchsia.width() / 2, fuchsia.height() / 2), QColor(255, 0, 255));
}

// The user-list model answers the view's walk over every row itself: its
// indexes and flags must follow the list through removals in the middle and
// end when the list is gone.
TEST(UserListModelRows, IndexesAndFlagsFollowTheList)
{
    // Created on the heap so it can be deleted while the model still exists, which the end of the
    // test relies on.
    auto* list = new conversations::UserList;
    ui::UserListModel model(*list, {QStringLiteral("Usuarios"), QStringLiteral("Ip Virtual")});
    for (const char* nick : {"ana", "bob", "carla", "dan"})
        list->add(QString::fromLatin1(nick));
    // The list is then ana, carla, dan: three rows.
    list->removeFirst(QStringLiteral("bob"));

    const Qt::ItemFlags row = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    EXPECT_TRUE(model.hasChildren());
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        for (int column = 0; column < 2; ++column) {
            const QModelIndex at = model.index(r, column);
            ASSERT_TRUE(at.isValid());
            EXPECT_EQ(model.flags(at), row);
            EXPECT_FALSE(model.hasChildren(at));
            EXPECT_FALSE(model.index(0, 0, at).isValid());
        }
        EXPECT_EQ(model.index(r, 0).data().toString(), list->at(r).nick);
    }
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("dan"));
    // Row 3 is past the three rows, and column 2 is past the two header names, which set the
    // column count.
    const std::pair<int, int> outside[] = {{3, 0}, {-1, 0}, {0, 2}, {0, -1}};
    for (const auto& [r, column] : outside)
        EXPECT_FALSE(model.index(r, column).isValid()) << r << "," << column;

    // An index of another model, or one left past the end, has no flags here.
    ui::UserListModel other(*list, {QStringLiteral("Usuarios")});
    // other's index belongs to a different model, so this model gives it no flags.
    EXPECT_EQ(model.flags(other.index(0, 0)), Qt::ItemFlags());
    const QModelIndex last = model.index(2, 1);
    // After dan is removed, the kept index at row 2 points past the two remaining rows and gets no
    // flags.
    list->removeFirst(QStringLiteral("dan"));
    EXPECT_EQ(model.flags(last), Qt::ItemFlags());

    // With the list deleted, the model reports no rows and gives no valid indexes.
    delete list;
    EXPECT_FALSE(model.hasChildren());
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
