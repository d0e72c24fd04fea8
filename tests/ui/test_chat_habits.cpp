// The everyday keys of the chat windows, sent to the real boxes and views:
// Tab completes nicks from the window's list, Up and Down walk the lines
// sent from that box, Ctrl+F finds in the chat view and Ctrl+plus/minus (and
// Ctrl with the wheel) size its text. The main window, a room window and a
// private window each get them.
#include "app/FrmMain.h"
#include "conversations/FrmPrivado.h"
#include "conversations/FrmRoom.h"
#include "conversations/RecordingPrivateHost.h"
#include "conversations/RecordingRoomHost.h"
#include "platform/qt/QtHtmlView.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/ChatViewTools.h"
#include "ui/ComposerBar.h"
#include "ui/MainWindowView.h"
#include "ui/MessageInput.h"
#include "ui/PrivateWindowView.h"
#include "ui/RoomWindowView.h"
#include "ui/TrayIcon.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using platform::qt::QtHtmlView;

namespace {

// Keyboard tests need an active window, since focus and shortcuts depend on it. A gtest ASSERT in
// this void helper ends only the helper, not the calling test.
void activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The chat widget is expected to be a QTextEdit, which is what the QtHtmlView widgets in these
// fixtures are; otherwise the EXPECT fails and null is returned.
QTextEdit* textView(QWidget* chat)
{
    auto* view = qobject_cast<QTextEdit*>(chat);
    EXPECT_NE(view, nullptr);
    return view;
}

// --- Finding -----------------------------------------------------------------

// The chat's last three messages are "El Gato negro", "un perro", "otro gato
// mas"; the first of them is block `top`.
void checkFindBar(QLineEdit* box, QTextEdit* chat, int top = 0)
{
    ui::ChatViewTools* tools = ui::ChatViewTools::of(chat);
    ASSERT_NE(tools, nullptr);
    ui::ChatFindBar* bar = tools->findBar();
    EXPECT_FALSE(bar->isVisible());
    box->setFocus();
    // Half a line is typed first, to check later that closing the bar gives the box back with its
    // text untouched.
    QTest::keyClicks(box, QStringLiteral("a medias"));

    // Ctrl+F from the message box: the bar opens over the view, ready to type.
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar->textBox());
    EXPECT_TRUE(chat->rect().contains(bar->geometry()));

    // Returns the selected text with the number of its block counted from top. For example, a
    // match in "otro gato mas" at block top + 2 gives 2.
    auto selected = [chat, top] {
        const QTextCursor c = chat->textCursor();
        return std::pair(c.selectedText(), c.block().blockNumber() - top);
    };
    QLineEdit* text = bar->textBox();
    QTest::keyClicks(text, QStringLiteral("gato"));
    EXPECT_EQ(selected(), std::pair(QStringLiteral("Gato"), 0)) << "typing finds, letter case ignored";
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("gato"), 2));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("Gato"), 0)) << "round past the end";
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("gato"), 2)) << "Shift+Enter: the previous, round the start";
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("Gato"), 0));
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("gato"), 2));
    EXPECT_EQ(QApplication::focusWidget(), text) << "the buttons leave the keyboard in the bar";

    // With the letter case, only the lower-case one is found, whichever way.
    QTest::mouseClick(bar->caseBox(), Qt::LeftButton);
    ASSERT_TRUE(bar->caseBox()->isChecked());
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("gato"), 2));
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::pair(QStringLiteral("gato"), 2));
    text->clear();
    // With letter case on, "GATO" matches nothing: the selection is cleared and the status says
    // "Sin resultados". After case is turned off again, Return finds a match and the status is
    // cleared.
    QTest::keyClicks(text, QStringLiteral("GATO"));
    EXPECT_FALSE(chat->textCursor().hasSelection());
    EXPECT_EQ(bar->status()->text(), QStringLiteral("Sin resultados"));
    QTest::mouseClick(bar->caseBox(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(chat->textCursor().hasSelection());
    EXPECT_TRUE(bar->status()->text().isEmpty());

    // Esc closes the bar and gives the keyboard back to the message box, as it was.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), QStringLiteral("a medias"));

    // Ctrl+F again opens it with the last text selected, to type over.
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(text->selectedText(), QStringLiteral("GATO"));
    // The close button has no accessor, so it is found by its object name.
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("findClose")), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// --- Zoom --------------------------------------------------------------------

// The size the first message's first letters are drawn at.
qreal firstMessageSize(QTextEdit* chat)
{
    // Skips fragments that are only whitespace and returns the point size of the first one with
    // text, or -1 if the block has none.
    const QTextBlock block = chat->document()->firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().text().trimmed().isEmpty())
            return it.fragment().charFormat().font().pointSizeF();
    }
    return -1;
}

qreal lastMessageSize(QTextEdit* chat)
{
    const QTextBlock block = chat->document()->lastBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().text().trimmed().isEmpty())
            return it.fragment().charFormat().font().pointSizeF();
    }
    return -1;
}

// The chat holds at least one message; `addMessage` draws one more.
void checkZoom(QLineEdit* box, QTextEdit* chat, const std::function<void()>& addMessage)
{
    box->setFocus();
    const qreal before = firstMessageSize(chat);
    // The document height is recorded too, to check that zooming lays the text out larger and does
    // not only change the stored format.
    const qreal heightBefore = chat->document()->documentLayout()->documentSize().height();
    ASSERT_GT(before, 0);

    QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier);
    const qreal larger = firstMessageSize(chat);
    EXPECT_GT(larger, before) << "a message already shown grows";
    EXPECT_GT(chat->document()->documentLayout()->documentSize().height(), heightBefore);
    addMessage();
    // The message added after zooming must come at the zoomed size, not the default one.
    EXPECT_EQ(lastMessageSize(chat), larger) << "a new message comes at the same size";

    // Ctrl+minus, also from the keypad, and Ctrl+= as plus without Shift.
    QTest::keyClick(box, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(box, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), before);
    QTest::keyClick(box, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(firstMessageSize(chat), before);
    QTest::keyClick(box, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), before);

    // Ctrl with the wheel over the view: one notch, one step; no Ctrl, no zoom.
    auto wheel = [chat](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(chat->viewport()->rect().center());
        QWheelEvent event(at, chat->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(chat->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    const qreal wheeled = firstMessageSize(chat);
    EXPECT_GT(wheeled, before);
    // 60 is half a notch; it alone does not change the size.
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), wheeled) << "half a notch waits for the other half";
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(firstMessageSize(chat), wheeled);
    // A full notch down with Ctrl undoes the single step the first notch made.
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), before);

    // Bounded both ways, and Ctrl+0 gives the view's own size back.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier);
    const qreal largest = firstMessageSize(chat);
    QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), largest);
    EXPECT_LT(largest, before * 4);
    // Sixty notches down reach the lower bound, which stays above zero.
    for (int i = 0; i < 60; ++i)
        wheel(-120, Qt::ControlModifier);
    EXPECT_GT(firstMessageSize(chat), 0);
    EXPECT_LT(firstMessageSize(chat), before);
    QTest::keyClick(box, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(firstMessageSize(chat), before);
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keys never move the focus";
}

// --- The main window ---------------------------------------------------------

struct MainWindowFixture : ::testing::Test, test::ClientWorld<test::FakeSocket, test::FakeClock, QtHtmlView> {
    ui::MainWindowView window{frm, view.widget()};

    MainWindowFixture()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        // Joins #sala and receives its names: 353 lists five nicks (pepe with '@') and 366 closes
        // the list.
        socket.deliver(":pepe!~pepe@host.example JOIN :#sala\r\n"
                       ":irc.test 353 pepe = #sala :@pepe ana Andres [Pepa] {pepa}\r\n"
                       ":irc.test 366 pepe #sala :End\r\n");
        activate(&window);
    }
    QLineEdit* box() const { return window.composerBar()->messageBox(); }
    QTextEdit* chat() const { return textView(view.widget()); }
    // The message goes through the main room, and the view is flushed before any check reads the
    // document.
    void say(const QString& text)
    {
        frm.mainRoom().New_msg(text);
        view.flush();
    }
    // The typed text of each line sent (after the colour codes).
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QString& line : socket.sentLines()) {
            QString text = line.section(u':', 1);
            text.remove(QRegularExpression(QStringLiteral("[\\x01-\\x1f]([0-9]{1,2}(,[0-9]{1,2})?)?")));
            texts.append(text.trimmed());
        }
        return texts;
    }
};

TEST_F(MainWindowFixture, TabCompletesFromTheMainRoomsList)
{
    ASSERT_EQ(frm.mainRoom().list().count(), 5);
    QLineEdit* input = box();
    input->setFocus();
    // "AN" matches ana first and Andres on the next Tab, so matching ignores letter case; Backtab
    // goes back. At the start of the line a completion adds ": ".
    QTest::keyClicks(input, QStringLiteral("AN"));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("ana: "));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("Andres: "));
    QTest::keyClick(input, Qt::Key_Backtab);
    EXPECT_EQ(input->text(), QStringLiteral("ana: "));
    EXPECT_EQ(QApplication::focusWidget(), input);
    QTest::keyClicks(input, QStringLiteral("hola [p"));
    QTest::keyClick(input, Qt::Key_Tab);
    // Later in the line the completed nick gets no ": " suffix, and the caret ends after it.
    EXPECT_EQ(input->text(), QStringLiteral("ana: hola [Pepa]"));
    EXPECT_EQ(input->cursorPosition(), input->text().size());
    // Ctrl+Z takes a completion back like any edit.
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(input->text(), QStringLiteral("ana: hola [p"));

    socket.clearSent();
    // The Tab after the undo completes "[p" again before Return sends the line.
    QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(sentTexts(), QStringList{QStringLiteral("ana: hola [Pepa]")});
    EXPECT_EQ(QApplication::focusWidget(), input);
}

TEST_F(MainWindowFixture, UpAndDownWalkTheLinesSentFromTheBox)
{
    QLineEdit* input = box();
    input->setFocus();
    for (const QString& line : {QStringLiteral("uno"), QStringLiteral("dos")}) {
        QTest::keyClicks(input, line);
        QTest::keyClick(input, Qt::Key_Return);
    }
    QTest::keyClicks(input, QStringLiteral("tres a medias"));
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("dos"));
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("uno"));
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("uno"));
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(input->text(), QStringLiteral("tres a medias"));
    EXPECT_EQ(input->cursorPosition(), input->text().size());

    // A recalled line is sent again as it shows.
    socket.clearSent();
    // Up brings back "dos" and Return sends it again, unchanged.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(sentTexts(), QStringList{QStringLiteral("dos")});
    // A line that was not sent (no connection) is not in the walk.
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("dos"));
}

TEST_F(MainWindowFixture, CtrlFFindsInTheChat)
{
    for (const QString& text : {QStringLiteral("El Gato negro"), QStringLiteral("un perro"), QStringLiteral("otro gato mas")})
        say(text);
    // The join's notices come first.
    const int top = chat()->document()->blockCount() - 3;
    ASSERT_GE(top, 0);
    checkFindBar(box(), chat(), top);
}

TEST_F(MainWindowFixture, TheKeysLeaveTheChatAloneWhileAnotherPanelTakesItsPlace)
{
    say(QStringLiteral("El Gato negro"));
    const qreal before = firstMessageSize(chat());
    // The robot panel takes the chat's place and hides it. Ctrl+F and Ctrl+plus then leave the
    // hidden chat's bar and text size as they were.
    frm.setLeftPanel(app::FrmMain::LeftPanel::Robot);
    ASSERT_FALSE(chat()->isVisible());
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FALSE(ui::ChatViewTools::of(chat())->findBar()->isVisibleTo(chat()));
    EXPECT_EQ(firstMessageSize(chat()), before);
    EXPECT_EQ(QApplication::focusWidget(), box());
}

TEST_F(MainWindowFixture, CtrlPlusAndMinusSizeTheChatText)
{
    say(QStringLiteral("hola a todos"));
    checkZoom(box(), chat(), [this] { say(QStringLiteral("otro mensaje")); });
}

TEST_F(MainWindowFixture, TheTrayShowsAndHidesTheWindowMarksUnreadAndQuitsThroughTheConfirmation)
{
    // The tray icon works on the window and the desktop notices. Its unread picture and plain
    // picture must differ, or the unread mark would not be visible.
    ui::TrayIcon tray(window, frm.desktopNotices());
    EXPECT_FALSE(tray.unreadShown());
    EXPECT_NE(ui::TrayIcon::picture(true).pixmap(32).toImage(), ui::TrayIcon::picture(false).pixmap(32).toImage());

    tray.toggleWindow();
    EXPECT_FALSE(window.isVisible());
    // With the desktop reporting the client inactive, a private message marks the tray as unread;
    // clientActivated clears the mark.
    desktop.active = false;
    socket.deliver(":ana!a@h PRIVMSG pepe :hola\r\n");
    EXPECT_TRUE(tray.unreadShown()) << "a private message while the window is away";
    // The first menu entry's text is updated when the menu is about to show: "Mostrar" while the
    // window is hidden, "Ocultar" while it is shown.
    emit tray.menu()->aboutToShow();
    EXPECT_EQ(tray.menu()->actions().first()->text(), QStringLiteral("Mostrar"));

    tray.toggleWindow();
    EXPECT_TRUE(window.isVisible());
    frm.desktopNotices().clientActivated();
    EXPECT_FALSE(tray.unreadShown());
    emit tray.menu()->aboutToShow();
    EXPECT_EQ(tray.menu()->actions().first()->text(), QStringLiteral("Ocultar"));

    // "Cerrar" from a hidden window brings it up and asks like the window's own "Cerrar".
    window.hide();
    // holdBoxes keeps the confirmation box pending, so the test can read it without it being
    // answered.
    dialogs.holdBoxes = true;
    tray.quit();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes.first().title, QStringLiteral("Confirma Por Favor"));
}

// --- A room window -----------------------------------------------------------

struct RoomWindowFixture : ::testing::Test {
    test::RecordingRoomHost host;
    // The room gets its own QtHtmlView; the reference below reaches the same view through the
    // room. The window is kept in a QPointer and deleted by the destructor.
    conversations::FrmRoom room{host, QStringLiteral("Amigos"), std::make_unique<QtHtmlView>()};
    QtHtmlView& view = static_cast<QtHtmlView&>(room.view());
    QPointer<ui::RoomWindowView> window = new ui::RoomWindowView(room, view.widget());

    RoomWindowFixture()
    {
        // A nick and a connected state are set before the names are added, so lines sent from the
        // box reach the host's recorded room messages.
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
        room.addNames(QStringLiteral("@yo Ana andres [Pepa] ^luz"));
        activate(window);
    }
    ~RoomWindowFixture() override { delete window.data(); }

    QLineEdit* box() const { return window->inputBox(); }
    QTextEdit* chat() const { return textView(window->chatView()); }
    void say(const QString& text)
    {
        room.New_msg(text);
        view.flush();
    }
    // The Says text of each message the host recorded, in order.
    QStringList said() const
    {
        QStringList lines;
        for (const auto& call : host.roomMsgs)
            lines.append(call.Says);
        return lines;
    }
};

TEST_F(RoomWindowFixture, TabCompletesFromTheRoomsListAndTheRoomHearsIt)
{
    QLineEdit* input = box();
    QTest::keyClicks(input, QStringLiteral("a"));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("Ana: "));
    // A completion typed in the window's box also updates the room's own Text2.
    EXPECT_EQ(room.Text2(), QStringLiteral("Ana: ")) << "the room's box follows a completion";
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(room.Text2(), QStringLiteral("andres: "));
    QTest::keyClicks(input, QStringLiteral("mira ^"));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("andres: mira ^luz"));
    QTest::keyClicks(input, QStringLiteral(" y zz"));
    QTest::keyClick(input, Qt::Key_Tab);
    // A word that no nick matches leaves the box as it was.
    EXPECT_EQ(input->text(), QStringLiteral("andres: mira ^luz y zz")) << "no match: the box stays";
    EXPECT_EQ(QApplication::focusWidget(), input);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(said(), QStringList{QStringLiteral("andres: mira ^luz y zz")});

    // Someone joining is there for the next Tab.
    room.NickJoin(QStringLiteral("Zoe"), QString());
    QTest::keyClicks(input, QStringLiteral("hola z"));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("hola Zoe"));
}

TEST_F(RoomWindowFixture, UpAndDownWalkThisWindowsLines)
{
    QLineEdit* input = box();
    QTest::keyClicks(input, QStringLiteral("uno"));
    QTest::keyClick(input, Qt::Key_Return);
    // "Enviar" leaves the line in the box; it is in the walk all the same.
    QTest::keyClicks(input, QStringLiteral("dos"));
    // The Enviar button leaves the line in the box, so both the box and the room's Text2 are
    // cleared by hand before the walk.
    QTest::mouseClick(window->sendButton(), Qt::LeftButton);
    input->clear();
    room.setText2(QString());

    QTest::keyClicks(input, QStringLiteral("borrador"));
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("dos"));
    EXPECT_EQ(room.Text2(), QStringLiteral("dos"));
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("uno"));
    // Edited on the way: the edit is still there coming back.
    QTest::keyClicks(input, QStringLiteral(" y medio"));
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("uno y medio"));
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    // Walking past the newest line brings back the unsent draft, in both the box and Text2.
    EXPECT_EQ(input->text(), QStringLiteral("borrador"));
    EXPECT_EQ(room.Text2(), QStringLiteral("borrador"));
}

TEST_F(RoomWindowFixture, CtrlFFindsInTheRoomsChat)
{
    for (const QString& text : {QStringLiteral("El Gato negro"), QStringLiteral("un perro"), QStringLiteral("otro gato mas")})
        say(text);
    // A new room window's document holds only the three messages, so top stays at its default of
    // 0.
    ASSERT_EQ(chat()->document()->blockCount(), 3);
    checkFindBar(box(), chat());
}

TEST_F(RoomWindowFixture, CtrlPlusAndMinusSizeTheRoomsText)
{
    say(QStringLiteral("hola a todos"));
    checkZoom(box(), chat(), [this] { say(QStringLiteral("otro mensaje")); });
}

TEST_F(RoomWindowFixture, TheChatViewKeepsItsZoomThroughLimpiar)
{
    say(QStringLiteral("hola a todos"));
    const qreal before = firstMessageSize(chat());
    QTest::keyClick(box(), Qt::Key_Plus, Qt::ControlModifier);
    // clearView empties the chat but keeps its zoom, so a message said after it is still larger
    // than before.
    room.clearView();
    say(QStringLiteral("de nuevo"));
    EXPECT_GT(firstMessageSize(chat()), before);
}

// --- A private window ----------------------------------------------------------

struct PrivateWindowFixture : ::testing::Test {
    test::RecordingPrivateHost host;
    conversations::FrmPrivado logic{host, QStringLiteral("[Ana]"), std::make_unique<QtHtmlView>()};
    QtHtmlView& view = static_cast<QtHtmlView&>(logic.view());
    QPointer<ui::PrivateWindowView> window = new ui::PrivateWindowView(logic, view.widget());

    PrivateWindowFixture()
    {
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
        // The private window is shown through the logic form and then made active.
        logic.show(true);
        activate(window);
    }
    ~PrivateWindowFixture() override { delete window.data(); }
};

TEST_F(PrivateWindowFixture, TabCompletesThePartnerAndUpBringsBackWhatWasSent)
{
    QLineEdit* input = window->inputBox();
    QTest::keyClicks(input, QStringLiteral("[a"));
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), QStringLiteral("[Ana]: "));
    QTest::keyClicks(input, QStringLiteral("hola"));
    QTest::keyClick(input, Qt::Key_Return);
    // Tab completes the partner's nick with ": ", and Return sends the line through the host and
    // empties the box.
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG [Ana] : [Ana]: hola")});
    EXPECT_TRUE(input->text().isEmpty());
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("[Ana]: hola"));
    EXPECT_EQ(logic.Text1(), QStringLiteral("[Ana]: hola"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(host.sent.size(), 2);
    // Up recalls the sent line into both the box and Text1, and Return sends the same line again.
    EXPECT_EQ(host.sent.last(), host.sent.first());
    EXPECT_EQ(QApplication::focusWidget(), input);
}

TEST_F(PrivateWindowFixture, CtrlFAndZoomWorkInThePrivateChat)
{
    for (const QString& text : {QStringLiteral("El Gato negro"), QStringLiteral("un perro"), QStringLiteral("otro gato mas")})
        logic.New_msg(text);
    view.flush();
    QTextEdit* chat = textView(window->chatView());
    // The window starts with the time it opened: the messages follow it.
    const int top = chat->document()->blockCount() - 3;
    ASSERT_GE(top, 0);
    checkFindBar(window->inputBox(), chat, top);
    checkZoom(window->inputBox(), chat, [this] {
        logic.New_msg(QStringLiteral("otro mensaje"));
        view.flush();
    });
}

}  // namespace
