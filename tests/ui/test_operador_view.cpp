// The operator tools, the whois window and the room list on screen: what a
// click sends, with the main window wired to the client's logic.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/InfoView.h"
#include "ui/MainWindowView.h"
#include "ui/OperadorView.h"
#include "ui/RoomListPanel.h"
#include "ui/UserListView.h"
#include "ui/WhoisDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Each test starts shown and connected as pepe in #sala. The names reply lists pepe with "@", and
// ana and luis as plain members.
struct OperatorWindowFixture : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};

    OperatorWindowFixture()
    {
        window.show();
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(":irc.test 001 pepe :Bienvenido\r\n"
                ":pepe!~pepe@h JOIN :#sala\r\n"
                ":irc.test 353 pepe = #sala :@pepe ana luis\r\n"
                ":irc.test 366 pepe #sala :End of NAMES list\r\n");
        // The setup traffic is read and thrown away and the socket's record is cleared, so each
        // test's sent() holds only its own lines.
        sent();
        socket.clearSent();
    }

    // Finds the entry named entry in the menu titled menu, with mnemonic ampersands stripped from
    // the title only; returns null if either is absent.
    QAction* menuEntry(const QString& menu, const QString& entry)
    {
        for (QAction* m : window.menuBar()->actions()) {
            if (m->text().remove(u'&') != menu)
                continue;
            for (QAction* a : m->menu()->actions()) {
                if (a->text() == entry)
                    return a;
            }
        }
        return nullptr;
    }

    // The pop-up menu on screen, once the event loop has shown it.
    static QMenu* openPopup()
    {
        QTest::qWait(20);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Separators are listed as "-", so a menu's layout can be compared as one list.
    static QStringList entries(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    // Clicks the centre of a row. If the row is missing, ASSERT_NE leaves this helper only.
    void clickItem(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
};

// Opera Sala opens "Moderar Canal" with the room box already holding "sala", without "#". A nick
// typed into the user box is copied into the invite box. Operators, ban and kick act on #sala.
// Invite takes its room from the room box ("otra") and adds "#". Only the operators and ban
// actions add a list entry, one each.
TEST_F(OperatorWindowFixture, TheButtonsSendTheirLinesAndTheListsUndoThem)
{
    QAction* operaSala = menuEntry(QStringLiteral("Herramientas"), QStringLiteral("Opera Sala"));
    ASSERT_NE(operaSala, nullptr);
    EXPECT_TRUE(operaSala->isEnabled());
    operaSala->trigger();
    ui::OperadorView* view = window.operadorView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Moderar Canal"));
    EXPECT_EQ(view->roomBox()->text(), QStringLiteral("sala"));

    QTest::keyClicks(view->userBox(), "ana");
    EXPECT_EQ(view->inviteBox()->text(), QStringLiteral("ana"));
    QTest::mouseClick(view->operatorsButton(), Qt::LeftButton);
    QTest::mouseClick(view->banButton(), Qt::LeftButton);
    QTest::mouseClick(view->kickButton(), Qt::LeftButton);
    view->roomBox()->clear();
    QTest::keyClicks(view->roomBox(), "otra");
    QTest::mouseClick(view->inviteButton(), Qt::LeftButton);
    EXPECT_EQ(sent(), (QStringList{"MODE #sala +oooo ana", "MODE #sala +b ana", "KICK #sala ana", "INVITE ana #otra"}));
    ASSERT_EQ(view->operatorList()->count(), 1);
    ASSERT_EQ(view->banList()->count(), 1);

    // The remove-ban button stays disabled until a ban row is selected. Removing each entry sends
    // the "-" form of its MODE and empties that list.
    socket.clearSent();
    EXPECT_FALSE(view->removeBanButton()->isEnabled());
    clickItem(view->operatorList(), 0);
    QTest::mouseClick(view->removeOperatorButton(), Qt::LeftButton);
    clickItem(view->banList(), 0);
    EXPECT_TRUE(view->removeBanButton()->isEnabled());
    QTest::mouseClick(view->removeBanButton(), Qt::LeftButton);
    EXPECT_EQ(sent(), (QStringList{"MODE #sala -oooo ana", "MODE #sala -b ana"}));
    EXPECT_EQ(view->operatorList()->count(), 0);
    EXPECT_EQ(view->banList()->count(), 0);
}

// Closing and showing the tools again clears both lists and the user box.
TEST_F(OperatorWindowFixture, ClosingAndReopeningStartsWithEmptyLists)
{
    frm.operador().show();
    ui::OperadorView* view = window.operadorView();
    QTest::keyClicks(view->userBox(), "ana");
    QTest::mouseClick(view->operatorsButton(), Qt::LeftButton);
    QTest::mouseClick(view->banButton(), Qt::LeftButton);
    view->close();
    EXPECT_FALSE(view->isVisible());
    frm.operador().show();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->operatorList()->count(), 0);
    EXPECT_EQ(view->banList()->count(), 0);
    EXPECT_TRUE(view->userBox()->text().isEmpty());
}

// The Operador entry is checked once the window is active, with IsOperator set by the fixture's
// join.
TEST_F(OperatorWindowFixture, OperadorShowsOnceWeAreOperatorAndOpensTheTools)
{
    QAction* operador = menuEntry(QStringLiteral("Herramientas"), QStringLiteral("Operador"));
    ASSERT_NE(operador, nullptr);
    ASSERT_TRUE(frm.connection().IsOperator);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(operador->isVisible());
    operador->trigger();
    EXPECT_TRUE(window.operadorView()->isVisible());
}

// Row 1 of the user list is ana. A click there fills the tools' user and invite boxes, even before
// the tools are shown.
TEST_F(OperatorWindowFixture, AClickInTheUserListFillsTheUserBox)
{
    ui::UserListView* list = window.userList();
    const QModelIndex ana = list->model()->index(1, 0);
    ASSERT_EQ(ana.data().toString(), QStringLiteral("ana"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(ana).center());
    frm.operador().show();
    EXPECT_EQ(window.operadorView()->userBox()->text(), QStringLiteral("ana"));
    EXPECT_EQ(window.operadorView()->inviteBox()->text(), QStringLiteral("ana"));
}

// With the status panel on the left, "/SHoW OPER" is matched whatever its case: it opens the
// tools, clears the command box and sends nothing to the server.
TEST_F(OperatorWindowFixture, TheCommandBoxWordOpensTheToolsAndIsWipedOut)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    frm.setLeftPanel(app::FrmMain::LeftPanel::Status);
    window.commandBox()->setText(QStringLiteral("/SHoW OPER"));
    window.commandBox()->setFocus();
    EXPECT_TRUE(window.operadorView()->isVisible());
    EXPECT_TRUE(window.commandBox()->text().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

// A right-click on ana offers "Sacar  a: ana", with two blanks, below "Ignorar a: ana". Triggering
// it sends KICK and then the ban, and ana appears in the tools' ban list.
TEST_F(OperatorWindowFixture, SacarIsOfferedToAnOperatorAndKicksThenBans)
{
    ui::UserListView* list = window.userList();
    const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = openPopup();
    ASSERT_NE(menu, nullptr);
    const QStringList shown = entries(menu);
    EXPECT_TRUE(shown.contains(QStringLiteral("Sacar  a: ana"))) << shown.join(u'|').toStdString();
    EXPECT_LT(shown.indexOf(QStringLiteral("Ignorar a: ana")), shown.indexOf(QStringLiteral("Sacar  a: ana")));
    for (QAction* a : menu->actions()) {
        if (a->text() == QStringLiteral("Sacar  a: ana"))
            a->trigger();
    }
    menu->close();
    EXPECT_EQ(sent(), (QStringList{"KICK #sala ana", "MODE #sala +b ana"}));
    frm.operador().show();
    EXPECT_EQ(window.operadorView()->banList()->item(0)->text(), QStringLiteral("ana"));
}

// With IsOperator cleared, no entry starting with "Sacar" is offered.
TEST_F(OperatorWindowFixture, SacarIsHiddenFromOthers)
{
    frm.connection().IsOperator = false;
    ui::UserListView* list = window.userList();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    QMenu* menu = openPopup();
    ASSERT_NE(menu, nullptr);
    for (const QString& entry : entries(menu))
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Sacar"))) << entry.toStdString();
    menu->close();
}

// The 319 reply is shown as room names with "@", "+" and "#" dropped. Text4 keeps the host with a
// leading blank. Clicking row 1 ("Musica") joins "#musica" in lower case.
TEST_F(OperatorWindowFixture, AClickOnARoomOfTheWhoisWindowJoinsIt)
{
    receive(":irc.test 311 pepe ana ~ana host.virtual * :Ana\r\n"
            ":irc.test 319 pepe ana :@#sala +#Musica #amigos\r\n"
            ":irc.test 318 pepe ana :End of WHOIS list\r\n");
    ui::WhoisDialog* whois = window.whoisDialog();
    ASSERT_TRUE(whois->isVisible());
    EXPECT_EQ(whois->rooms(), (QStringList{"sala", "Musica", "amigos"}));
    EXPECT_EQ(whois->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), QStringLiteral(" host.virtual"));
    clickItem(whois->roomList(), 1);
    EXPECT_EQ(sent(), QStringList{QStringLiteral("JOIN #musica")});
}

// The service windows are made on their first request: that request shows
// the window, a later one shows the same window again with what is new.
TEST_F(OperatorWindowFixture, EachServiceWindowOpensOnItsFirstRequestAndAgainAfterClosing)
{
    // No service window exists before its first request.
    EXPECT_TRUE(window.findChildren<ui::WhoisDialog*>().isEmpty());
    EXPECT_TRUE(window.findChildren<ui::OperadorView*>().isEmpty());
    EXPECT_TRUE(window.findChildren<ui::InfoView*>().isEmpty());

    // The second WHOIS reuses the one dialog and replaces its rooms with the new nick's.
    for (const char* nick : {"ana", "luis"}) {
        SCOPED_TRACE(nick);
        const QByteArray n(nick);
        receive(":irc.test 311 pepe " + n + " ~" + n + " " + n + ".virtual * :X\r\n"
                ":irc.test 319 pepe " + n + " :#" + n + "\r\n:irc.test 318 pepe " + n + " :End of WHOIS list\r\n");
        ASSERT_EQ(window.findChildren<ui::WhoisDialog*>().size(), 1);
        ui::WhoisDialog* whois = window.whoisDialog();
        EXPECT_TRUE(whois->isVisible());
        EXPECT_EQ(whois->rooms(), QStringList{QString::fromLatin1(nick)});
        whois->close();
    }

    // Closing only hides the tools: the same single view is shown again, with the room box
    // following Text3.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frm.operador().show();
        ASSERT_EQ(window.findChildren<ui::OperadorView*>().size(), 1);
        EXPECT_TRUE(window.operadorView()->isVisible());
        EXPECT_EQ(window.operadorView()->roomBox()->text(), frm.operador().Text3());
        frm.operador().close();
        EXPECT_FALSE(window.operadorView()->isVisible());
    }

    // released records the room and its text, and informacion shows them in the single info
    // window, titled "Sala : " and the room.
    for (const QString& room : {QStringLiteral("musica"), QStringLiteral("charla")}) {
        SCOPED_TRACE(room.toStdString());
        frm.roomListMenu().released(room, room + QStringLiteral(" y mas"), true);
        frm.roomListMenu().informacion();
        ASSERT_EQ(window.findChildren<ui::InfoView*>().size(), 1);
        ui::InfoView* info = window.infoView();
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(info->windowTitle(), QStringLiteral("Sala : ") + room);
        EXPECT_EQ(info->textBox()->toPlainText(), room + QStringLiteral(" y mas"));
        info->close();
    }
}

// The rooms panel gets two 322 rows; flush makes them appear in the model before the rows are
// counted.
TEST_F(OperatorWindowFixture, TheRoomListPopupAndDoubleClick)
{
    frm.menu().showRoomsPanel();
    receive(":irc.test 322 pepe #musica 3 :<b>Rock</b>\r\n:irc.test 322 pepe #charla 9 :\r\n");
    ui::RoomListPanel* rooms = window.roomList();
    rooms->roomModel()->flush();
    EXPECT_EQ(rooms->toolTip(), QStringLiteral("Todas las salas del servidor/All server rooms"));
    ASSERT_EQ(rooms->model()->rowCount(), 2);
    socket.clearSent();

    const QPoint musica = rooms->visualRect(rooms->model()->index(0, 0)).center();
    QTest::mouseClick(rooms->viewport(), Qt::RightButton, Qt::NoModifier, musica);
    QMenu* menu = openPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), (QStringList{"Informacion", "-", "Introduce Nombre De Sala", "Sala Principal",
                                          "Sala Secundaria", "-", "Mostrar Usuarios"}));
    // Entry 0 is Informacion; it opens the info window without sending anything.
    menu->actions().at(0)->trigger();
    menu->close();
    ui::InfoView* info = window.infoView();
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Sala : musica"));
    // The topic is shown as the server sent it, not as markup.
    EXPECT_EQ(info->textBox()->toPlainText(), QStringLiteral("<b>Rock</b>"));
    EXPECT_TRUE(info->textBox()->isReadOnly());
    EXPECT_TRUE(sent().isEmpty());

    // An empty area: nothing.
    QTest::mouseDClick(rooms->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, rooms->viewport()->height() - 3));
    EXPECT_TRUE(sent().isEmpty());
    const QPoint charla = rooms->visualRect(rooms->model()->index(1, 0)).center();
    QTest::mouseDClick(rooms->viewport(), Qt::LeftButton, Qt::NoModifier, charla);
    // Double-clicking charla leaves the current #sala before joining #charla, and the right stack
    // goes back to page 0.
    EXPECT_EQ(sent(), (QStringList{"PART #sala", "JOIN #charla"}));
    EXPECT_EQ(window.rightStack()->currentIndex(), 0);
}

}  // namespace
