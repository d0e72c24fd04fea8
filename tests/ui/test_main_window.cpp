/*
 * Drives the main window widgets through the application logic and checks what a user would see.
 * WindowFixture builds a client world, shows a MainWindowView over its FrmMain and connects as
 * nick pepe to room #sala. Most tests feed raw IRC lines through the fake socket, or send clicks
 * and keys with QTest. They then read back widget state, the lines written to the socket, or the
 * logic's own state. Some views update only after posted events or a short pause, so those tests
 * flush events or wait.
 */
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/ComposerBar.h"
#include "ui/UserListView.h"
#include "ui/RoomListPanel.h"
#include "ui/WhoisDialog.h"
#include "ui/MainWindowView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// The window is a member, so it is built after the ClientWorld base. That order lets it take frm.
struct WindowFixture : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};

    WindowFixture()
    {
        window.show();
        // Later tests rely on this connection: the nick "pepe", the room "#sala" and the PRIVMSG
        // target all come from this URL.
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    }
};

TEST_F(WindowFixture, LooksLikeAnApplicationWindow)
{
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("Quibra Ravude v .1")));
    EXPECT_GE(window.width(), 560);
    QStringList menus;
    for (QAction* a : window.menuBar()->actions())
        menus.append(a->text().remove(u'&'));
    // The '&' mnemonic markers are removed first, so the list compares only the visible menu
    // titles.
    EXPECT_EQ(menus, (QStringList{"Archivo", "Acciones", "Herramientas", "Mostrar", "Juego", "Ayuda"}));
}

// Every entry of the menu bar does something: none is left disabled for later.
TEST_F(WindowFixture, EveryMenuEntryIsEnabled)
{
    int entries = 0;
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* a : menu->menu()->actions()) {
            // "Operador" stays hidden until we are an operator.
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++entries;
            SCOPED_TRACE(a->text().toStdString());
            EXPECT_TRUE(a->isEnabled());
            // A tooltip may be left empty or may repeat the caption without its '&'. Any other
            // tooltip fails and is printed.
            EXPECT_TRUE(a->toolTip().isEmpty() || a->toolTip() == a->text().remove(u'&')) << a->toolTip().toStdString();
        }
    }
    // Only visible, non-separator entries count toward this minimum.
    EXPECT_GE(entries, 35);
}

TEST_F(WindowFixture, BoxesShowTheConnectionAndHideThePassword)
{
    EXPECT_EQ(window.nickBox()->text(), QStringLiteral("pepe"));
    EXPECT_EQ(window.roomBox()->text(), QStringLiteral("#sala"));
    EXPECT_EQ(window.passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.passwordBox()->isVisible());
}

TEST_F(WindowFixture, RoomAndServerNamesShowAsPlainText)
{
    // An invitation names the room; a link or the server list names the server.
    const QString room = QStringLiteral("#<b>sala</b><img src=x>");
    // The server name carries markup, which must come back untouched in the state label.
    session.connection.CurrentServer = QStringLiteral("<i>irc</i>.test");
    frm.moveToInvitedRoom(room, room);
    // The "Conectado a" text is expected only once the connection is accepted.
    socket.acceptConnection();
    auto* roomLabel = window.findChild<QLabel*>(QStringLiteral("roomLabel"));
    ASSERT_NE(roomLabel, nullptr);
    EXPECT_EQ(roomLabel->text(), room);
    EXPECT_EQ(roomLabel->textFormat(), Qt::PlainText);
    auto* state = window.findChild<QLabel*>(QStringLiteral("connectionState"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), QStringLiteral("Conectado a <i>irc</i>.test"));
    EXPECT_EQ(state->textFormat(), Qt::PlainText);
}

TEST_F(WindowFixture, StatusConsoleIsReadOnlyAndShowsItsLastLine)
{
    frm.setLeftPanel(app::FrmMain::LeftPanel::Status);
    for (int i = 0; i < 300; ++i)
        socket.deliver(QByteArray(":irc.test 999 pepe :linea ") + QByteArray::number(i) + "\r\n");
    QPlainTextEdit* console = window.statusConsole();
    EXPECT_TRUE(console->isReadOnly());
    QTest::keyClicks(console, "escrito");
    EXPECT_FALSE(console->toPlainText().contains(QStringLiteral("escrito")));
    EXPECT_TRUE(console->toPlainText().endsWith(QStringLiteral("<irc.test> 999 pepe :linea 299")));
    const QRect caret = console->cursorRect(console->textCursor());
    // The caret passes if it is inside the viewport or the scroll bar is at its end. Either way
    // the last line is on screen.
    EXPECT_TRUE(console->viewport()->rect().intersects(caret) ||
                console->verticalScrollBar()->value() == console->verticalScrollBar()->maximum());
}

TEST_F(WindowFixture, PanelsFollowTheLogic)
{
    frm.setLeftPanel(app::FrmMain::LeftPanel::Status);
    // Index 3 of the left stack is the status console page.
    EXPECT_EQ(window.leftStack()->currentIndex(), 3);
    socket.deliver(":irc.test 321 pepe Channel :Users Name\r\n");
    // A 321 reply starts a room listing, which switches the right stack to page 1 without any menu
    // action.
    EXPECT_EQ(window.rightStack()->currentIndex(), 1);
}

TEST_F(WindowFixture, StyleButtonsPickersAndSendProduceTheLine)
{
    const QString R = QString(QChar(15));
    const QString B = QString(QChar(2));
    const QString C = QString(QChar(3));
    ui::ComposerBar* bar = window.composerBar();
    socket.clearSent();
    QTest::mouseClick(bar->boldButton(), Qt::LeftButton);
    EXPECT_EQ(bar->boldButton()->text(), QStringLiteral("-"));
    EXPECT_TRUE(bar->messageBox()->font().bold());
    // The picker entry whose data is 5 is chosen. activated is emitted by hand because
    // setCurrentIndex alone does not emit it.
    bar->forePicker()->setCurrentIndex(bar->forePicker()->findData(5));
    emit bar->forePicker()->activated(bar->forePicker()->currentIndex());
    QTest::keyClicks(bar->messageBox(), "hola");
    QTest::keyClick(bar->messageBox(), Qt::Key_Return);
    // The expected line is reset, bold, colour "04", the text, then three resets. Each of the two
    // styles plus the line itself appears to close with one.
    EXPECT_EQ(socket.sentLines(), QStringList{"PRIVMSG #sala :" + R + B + C + "04hola" + R + R + R});
    EXPECT_TRUE(bar->messageBox()->text().isEmpty());

    QTest::mouseClick(bar->boldButton(), Qt::LeftButton);
    EXPECT_EQ(bar->boldButton()->text(), QStringLiteral("N"));
    // Switching bold off also clears the stored Bold setting to an empty string.
    EXPECT_EQ(frm.settings().Bold, QString());
}

TEST_F(WindowFixture, CommandBoxSendsPreparedLines)
{
    socket.clearSent();
    QTest::keyClicks(window.commandBox(), "/msg ana hola");
    QTest::keyClick(window.commandBox(), Qt::Key_Return);
    // The "/msg" command is turned into a PRIVMSG before it is sent.
    EXPECT_EQ(socket.sentLines(), QStringList{QStringLiteral("PRIVMSG ana :hola")});
    EXPECT_TRUE(window.commandBox()->text().isEmpty());
}

TEST_F(WindowFixture, WhoisRepliesFillTheWhoisWindow)
{
    socket.deliver(":irc.test 311 pepe ana ~ana host.virtual * :Ana <b>Garcia</b>\r\n"
                   ":irc.test 312 pepe ana irc.test :Servidor de pruebas\r\n"
                   ":irc.test 319 pepe ana :@#sala +#musica #amigos\r\n"
                   ":irc.test 318 pepe ana :End of WHOIS list\r\n");
    ui::WhoisDialog* whois = window.whoisDialog();
    EXPECT_TRUE(whois->isVisible());
    // The title keeps a trailing space after the nick.
    EXPECT_EQ(whois->windowTitle(), QStringLiteral("Quien es ana "));
    // The real name is stored verbatim, markup included.
    EXPECT_EQ(whois->realName(), QStringLiteral("Ana <b>Garcia</b>"));
    // Status prefixes "@" and "+" and the leading "#" are removed from each room.
    EXPECT_EQ(whois->rooms(), (QStringList{"sala", "musica", "amigos"}));
}

TEST_F(WindowFixture, ListRepliesFillTheRoomListWithIcons)
{
    socket.deliver(":irc.test 321 pepe Channel :Users  Name\r\n"
                   ":irc.test 322 pepe #sala 12 :\x03" "04Bienvenidos\r\n"
                   ":irc.test 322 pepe #musica 3 :Rock [y] pop\r\n"
                   ":irc.test 322 pepe #rota muchos :no es un numero\r\n"
                   ":irc.test 323 pepe :End of LIST\r\n");
    ui::RoomListModel* model = window.roomList()->roomModel();
    // flush pushes the buffered 322 rows into the model before the rows are counted.
    model->flush();
    // Three 322 lines arrive, but "#rota" has a non-numeric user count, so only two rows remain.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("sala"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("musica"));
    EXPECT_EQ(window.rightStack()->currentIndex(), 1);
    // The joined room and the other one carry different icons.
    const QIcon joined = model->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon other = model->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    // The icons are compared as rendered 16-pixel images, because the QIcon objects themselves
    // cannot be compared.
    EXPECT_NE(joined.pixmap(16).toImage(), other.pixmap(16).toImage());
}

// The title follows the user count once the turn's lines are handled, however
// many lines of a names reply or departures came in that turn.
TEST_F(WindowFixture, TitleShowsTheLastUserCountOfTheTurn)
{
    socket.deliver(":irc.test 353 pepe = #sala :@pepe ana\r\n:irc.test 353 pepe = #sala :+luis eva\r\n"
                   ":irc.test 366 pepe #sala :End\r\n");
    // The two 353 lines add two nicks each, giving 4 users.
    ASSERT_EQ(frm.mainRoom().list().count(), 4);
    // The title is updated through a posted event, so it is checked only after the queued events
    // run.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.windowTitle(), frm.mainRoom().caption());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[ 4 ]"))) << window.windowTitle().toStdString();
    // Both PART lines come in one delivery, so 4 drops to 2 before the title is checked again.
    socket.deliver(":ana!a@h PART #sala\r\n:eva!e@h PART #sala\r\n");
    ASSERT_EQ(frm.mainRoom().list().count(), 2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.windowTitle(), frm.mainRoom().caption());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[ 2 ]"))) << window.windowTitle().toStdString();
}

// Rows of a names reply are painted once the reply pauses, and now and then
// while a long one keeps coming; a lone JOIN is painted at once.
TEST_F(WindowFixture, UserListPaintsAgainAfterANamesBurstAndDuringALongOne)
{
    ui::UserListView* list = window.userList();
    // Each call builds one 353 line with 40 nicks, n<from> up to n<from+39>.
    auto namesLine = [](int from) {
        QString line = QStringLiteral(":irc.test 353 pepe = #sala :");
        for (int i = from; i < from + 40; ++i)
            line += QStringLiteral("n%1 ").arg(i);
        return line + QStringLiteral("\r\n");
    };
    socket.deliver(namesLine(0).toUtf8());
    ASSERT_EQ(frm.mainRoom().list().count(), 40);
    // Painting is turned off while the burst is arriving, and is turned back on within two seconds
    // of real time.
    EXPECT_FALSE(list->updatesEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->updatesEnabled(); }, 2000));

    // A reply that never pauses is still shown filling in.
    bool shownMeanwhile = false;
    socket.deliver(namesLine(1000).toUtf8());
    // A new line arrives every 5 ms, for at most 99 batches. The loop stops as soon as painting
    // has come back on during the stream.
    for (int batch = 1; batch < 100 && !shownMeanwhile; ++batch) {
        QTest::qWait(5);
        shownMeanwhile = list->updatesEnabled();
        socket.deliver(namesLine(1000 + 40 * batch).toUtf8());
    }
    EXPECT_TRUE(shownMeanwhile);
    socket.deliver(":irc.test 366 pepe #sala :End\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->updatesEnabled(); }, 2000));

    // Scrolling while rows arrive shows them at once.
    socket.deliver(namesLine(9000).toUtf8());
    ASSERT_FALSE(list->updatesEnabled());
    // A scroll bar move during a burst turns painting back on at once.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 3);
    EXPECT_TRUE(list->updatesEnabled());

    socket.deliver(":ana!a@h JOIN :#sala\r\n");
    ASSERT_TRUE(frm.mainRoom().list().contains(QStringLiteral("ana")));
    EXPECT_TRUE(list->updatesEnabled());
}

TEST_F(WindowFixture, DoubleClickInTheUserListOpensAPrivateWindowThatSends)
{
    socket.deliver(":irc.test 353 pepe = #sala :@pepe ana\r\n:irc.test 366 pepe #sala :End\r\n");
    ASSERT_EQ(frm.mainRoom().list().count(), 2);
    ui::UserListView* list = window.userList();
    // Row 0 holds the operator pepe, so ana is expected at row 1.
    const QModelIndex ana = list->model()->index(1, 0);
    ASSERT_EQ(ana.data().toString(), QStringLiteral("ana"));
    const QPoint at = list->visualRect(ana).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    conversations::FrmPrivado* conversation = frm.privateWindows().find(QStringLiteral("ana"));
    ASSERT_NE(conversation, nullptr);
    socket.clearSent();
    conversation->setText1(QStringLiteral("hola ana"));
    conversation->sendClicked();
    // The expected line has a space after the colon before the message text.
    EXPECT_EQ(socket.sentLines(), QStringList{QStringLiteral("PRIVMSG ana : hola ana")});
}

TEST_F(WindowFixture, TypingGoesToTheMessageBoxAndTabNeverSendsHalfALine)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ui::ComposerBar* bar = window.composerBar();
    // Something else had the focus when the join came back.
    window.commandBox()->setFocus();
    socket.deliver(":pepe!~pepe@host.example JOIN :#sala\r\n");
    EXPECT_EQ(QApplication::focusWidget(), bar->messageBox());

    socket.clearSent();
    QTest::keyClicks(QApplication::focusWidget(), "hola an");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), " a que tal");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Neither Tab nor Backtab may send the text or move the focus out of the box.
    EXPECT_TRUE(socket.sentLines().isEmpty()) << socket.sentLines().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), bar->messageBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(socket.sentLines().size(), 1);
    // The text has to survive the Tab keys. The trailing space comes from the Space key.
    EXPECT_TRUE(socket.sentLines().first().contains(QStringLiteral("hola an a que tal ")));
    // A click on "Enviar" leaves the keyboard where it was.
    EXPECT_EQ(bar->sendButton()->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowFixture, AYesInTheCloseConfirmationEndsTheProgramOnce)
{
    // The close box and "Archivo > Cerrar" both arrive as a close request.
    QTimer::singleShot(0, &window, [this] {
        window.close();
        // The fake clock is advanced while the loop runs, so timed work after the close request
        // can fire.
        clock.advance(500);
    });
    // Were the confirmation to come back instead, this would end the loop.
    QTimer::singleShot(5000, &window, [] { QCoreApplication::exit(99); });
    socket.clearSent();
    // exec returns 0 only if the program ended itself. The 5-second timer returns 99.
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    // Exactly one confirmation box must have been shown. The closing path must not ask twice.
    EXPECT_EQ(dialogs.boxes.size(), 1);
    // value(0) gives an empty string when nothing was sent, so the test fails instead of crashing.
    EXPECT_TRUE(socket.sentLines().value(0).startsWith(QStringLiteral("QUIT :")));
}

}  // namespace
