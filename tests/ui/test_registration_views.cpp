// The registration window, the founder identification dialog, the nick bar
// and the away entries, clicked and typed into like a user does.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/IdentificaView.h"
#include "ui/MainWindowView.h"
#include "ui/RegistradorView.h"
#include "ui/UserListView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using Box = services::FrmRegistrador::Box;

namespace {

// ClientWorld supplies frm, socket, session, dialogs, clock and the connect, receive and sent
// helpers used below; the window is built over frm.
struct ViewsFixture : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};

    ViewsFixture()
    {
        // Connects, then feeds welcome, join and names lines, so pepe is in #sala with ana listed.
        window.show();
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(QStringLiteral(":irc.test 001 pepe :Bienvenido\r\n"
                               ":pepe!u@h JOIN :#sala\r\n"
                               ":irc.test 353 pepe = #sala :pepe ana\r\n"));
        // The lines sent while joining are drained and the socket cleared, so each test's sent()
        // returns only what its own actions produced.
        sent();
        socket.clearSent();
    }

    QAction* menuAction(const QString& menu, const QString& entry) const
    {
        for (QAction* top : window.menuBar()->actions()) {
            // Top-level actions without a menu are skipped; the first entry with the exact text
            // wins.
            if (top->text().remove(u'&') != menu || !top->menu())
                continue;
            for (QAction* a : top->menu()->actions())
                if (a->text() == entry)
                    return a;
        }
        return nullptr;
    }
    void trigger(const QString& menu, const QString& entry)
    {
        QAction* action = menuAction(menu, entry);
        // ASSERT in a void helper returns only from the helper, so the test goes on after a
        // failure message.
        ASSERT_NE(action, nullptr) << entry.toStdString();
        EXPECT_TRUE(action->isEnabled()) << entry.toStdString();
        action->trigger();
    }
    // Replaces a box's text by typing.
    static void type(QLineEdit* box, const QString& text)
    {
        // Select all, then delete, then type, so the text is replaced through key events rather
        // than appended or set directly.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

TEST_F(ViewsFixture, RegistrationWindowLooksAsDescribed)
{
    trigger(QStringLiteral("Herramientas"), QStringLiteral("Registro"));
    ui::RegistradorView* view = window.registradorView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->objectName(), QStringLiteral("frmRegistrador"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Registro"));
    EXPECT_FALSE(view->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window fixed in size.
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    QStringList labels;
    for (QLabel* l : view->findChildren<QLabel*>())
        labels.append(l->text());
    // Labels are matched exactly, including the leading blank and the double colon.
    for (const char* text : {" Pasos Para Registrar el Nick.", "Nombre Sala::", "Contrase\u00f1a:", "Session.",
                             "Descripcion:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    QStringList frames;
    for (QGroupBox* g : view->findChildren<QGroupBox*>())
        frames.append(g->title());
    // Group boxes are expected in this order, as findChildren returns them.
    EXPECT_EQ(frames, (QStringList{"Registrar Nick", "Registrar Canal"}));

    struct Tip {
        QWidget* widget;
        const char* text;
        const char* tip;
    };
    const Tip tips[] = {
        {view->box(Box::Text1), "", "Tu correo/Your Mail"},
        {view->box(Box::Text2), "", "Nueva Contrase\u00f1a/New Password"},
        {view->box(Box::Text5), "", "Nombre de sala/ Room Name"},
        {view->box(Box::Text6), "", "Contrase\u00f1a/Password"},
        {view->box(Box::Text7), "", "Descripcion/Description"},
        {view->box(Box::Text8), "", "Descripcion/Description"},
        {view->registrarButton(), "Registrar", "Registrar/Register"},
        {view->confirmaButton(), "Confirma", "Confirmacion/Confirmation"},
        {view->cambiarPassButton(), "Cambiar Pass", "Cambiar Contrase\u00f1a/Password Change"},
        {view->registrarSalaButton(), "Registrar Sala", "Registrar Sala/Room Register"},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.tip);
        EXPECT_EQ(t.widget->toolTip(), QString::fromUtf8(t.tip));
        if (auto* button = qobject_cast<QPushButton*>(t.widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(t.text));
        }
    }
    EXPECT_TRUE(view->instructions()->toPlainText().startsWith(QStringLiteral("Pasos para registrar el nick\n")));
    EXPECT_TRUE(view->roomInstructions()->toPlainText().startsWith(QStringLiteral("Pasos para registrar Una Sala\n")));
    // The instructions are shown with line feeds only, without carriage returns.
    EXPECT_FALSE(view->instructions()->toPlainText().contains(u'\r'));
}

TEST_F(ViewsFixture, RegistrationButtonsSendTheirLines)
{
    trigger(QStringLiteral("Herramientas"), QStringLiteral("Registro"));
    ui::RegistradorView* view = window.registradorView();
    // The trailing blank is typed on purpose; it must reach the line and stay in the box.
    type(view->box(Box::Text1), QStringLiteral("pepe@correo.es "));
    // Enter registers once and leaves the box as it was.
    QTest::keyClick(view->box(Box::Text1), Qt::Key_Return);
    EXPECT_EQ(sent(), QStringList{"PRIVMSG nick :register pepe@correo.es "});
    EXPECT_EQ(view->box(Box::Text1)->text(), QStringLiteral("pepe@correo.es "));
    socket.clearSent();

    // Text3 holds the confirmation code and Text2 the new password; the room boxes feed the room
    // registration.
    type(view->box(Box::Text3), QStringLiteral("X1"));
    type(view->box(Box::Text2), QStringLiteral("nueva"));
    type(view->box(Box::Text5), QStringLiteral("misala"));
    type(view->box(Box::Text6), QStringLiteral("clave"));
    type(view->box(Box::Text7), QStringLiteral("sesion"));
    type(view->box(Box::Text8), QStringLiteral("sala de amigos"));
    // Registrar is clicked again here with Text1 still filled, so register is sent a second time.
    for (QPushButton* b : {view->registrarButton(), view->confirmaButton(), view->cambiarPassButton(),
                           view->registrarSalaButton()})
        QTest::mouseClick(b, Qt::LeftButton);
    // The room line keeps the double blank after "registra", and fills in room, password, session
    // and description in that order.
    EXPECT_EQ(sent(), (QStringList{"PRIVMSG nick :register pepe@correo.es ", "PRIVMSG nick :confirm X1",
                                   "PRIVMSG nick :set password nueva",
                                   "PRIVMSG creg :registra  #misala clave sesion sala de amigos"}));

    // Closed and opened again: loaded anew, the boxes empty.
    view->close();
    // Reopening loads the window again, so the boxes start empty.
    trigger(QStringLiteral("Herramientas"), QStringLiteral("Registro"));
    EXPECT_TRUE(view->box(Box::Text1)->text().isEmpty());
}

TEST_F(ViewsFixture, FounderIdentificationSendsThroughTheCommandLineAndEmptiesIt)
{
    // An old value is set so the test shows identification overwrites it.
    frm.settings().Canal = QStringLiteral("vieja");
    trigger(QStringLiteral("Archivo"), QStringLiteral("Identificacion fundador"));
    ui::IdentificaView* view = window.identificaView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->objectName(), QStringLiteral("FrmIdentifica"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Identificacion Fundador"));
    EXPECT_TRUE(view->font().bold());
    EXPECT_EQ(view->botBox()->text(), QStringLiteral("CHaN"));
    EXPECT_EQ(view->passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(view->roomBox()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(view->identifyButton()->text(), QStringLiteral("Identificarme"));
    QStringList labels;
    for (QLabel* l : view->findChildren<QLabel*>())
        labels.append(l->text());
    EXPECT_EQ(labels, (QStringList{"Bots de Red", "Nombre:", "Contrase\u00f1a:"}));

    // Half-typed text in the command box is lost: identification goes through the command line and
    // empties it.
    window.commandBox()->setText(QStringLiteral("a medio escribir"));
    type(view->roomBox(), QStringLiteral("misala"));
    type(view->passwordBox(), QStringLiteral("fundador"));
    QTest::mouseClick(view->identifyButton(), Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{"PRIVMSG CHaN :IDENTIFY #misala fundador"});
    EXPECT_TRUE(window.commandBox()->text().isEmpty());
    // Room and password are stored in the settings, the room without its #.
    EXPECT_EQ(frm.settings().Canal, QStringLiteral("misala"));
    EXPECT_EQ(frm.settings().CanalPass, QStringLiteral("fundador"));
}

TEST_F(ViewsFixture, TheNickBarIsHiddenUntilAskedForAndChangesTheNick)
{
    QLineEdit* nick = window.nickBox();
    QLineEdit* pass = window.passwordBox();
    EXPECT_TRUE(nick->isReadOnly());
    // The password box and change button stay hidden until the menu entry is used.
    EXPECT_FALSE(pass->isVisible());
    EXPECT_FALSE(window.nickChangeButton()->isVisible());
    EXPECT_EQ(nick->toolTip(), QStringLiteral("Nuevo Nick/New Nick"));
    EXPECT_EQ(pass->toolTip(), QStringLiteral("Contrase\u00f1a/Password"));
    EXPECT_EQ(window.nickChangeButton()->text(), QStringLiteral("Cambiar"));
    EXPECT_EQ(window.nickChangeButton()->toolTip(), QStringLiteral("Cambiar Nick / Nick Change"));
    EXPECT_EQ(window.nickCancelButton()->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(window.nickCancelButton()->toolTip(), QStringLiteral("Cancelar / Cancel"));

    trigger(QStringLiteral("Archivo"), QStringLiteral("Cambiar de Nick"));
    EXPECT_FALSE(nick->isReadOnly());
    EXPECT_TRUE(pass->isVisible());
    EXPECT_TRUE(window.nickChangeButton()->isVisible());
    EXPECT_TRUE(window.nickCancelButton()->isVisible());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);

    // Cancelar hides it and sends nothing.
    QTest::mouseClick(window.nickCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(pass->isVisible());
    EXPECT_TRUE(nick->isReadOnly());
    // Cancelling restores the current nick in the box.
    EXPECT_EQ(nick->text(), QStringLiteral("pepe"));

    trigger(QStringLiteral("Archivo"), QStringLiteral("Cambiar de Nick"));
    type(pass, QStringLiteral("vieja"));
    type(nick, QStringLiteral("pepa"));
    // Editing the nick clears the password, so the password is typed after the nick.
    EXPECT_TRUE(pass->text().isEmpty());  // typing a nick empties the password
    type(pass, QStringLiteral("clave"));
    QTest::keyClick(nick, Qt::Key_Return);
    // Nick and password go out together in one NICK line, joined by a colon.
    EXPECT_EQ(sent(), QStringList{"NICK :pepa:clave"});
    EXPECT_FALSE(pass->isVisible());
    EXPECT_TRUE(nick->isReadOnly());
    EXPECT_EQ(nick->text(), QStringLiteral("pepa"));
}

TEST_F(ViewsFixture, AwayEntriesSendTheirLines)
{
    // Only one answer is queued; the second prompt gets none and is treated as cancelled, sending
    // nothing.
    dialogs.inputAnswers.push_back(QStringLiteral("comiendo"));
    trigger(QStringLiteral("Acciones"), QStringLiteral("Establecer Estado"));
    trigger(QStringLiteral("Acciones"), QStringLiteral("Establecer Estado"));  // cancelled
    trigger(QStringLiteral("Acciones"), QStringLiteral("Estado Presente"));
    // Estado Presente sends AWAY with a trailing blank and no text.
    EXPECT_EQ(sent(), (QStringList{"AWAY comiendo", "AWAY "}));
    // The prompt opens twice even though the second one is cancelled.
    EXPECT_EQ(dialogs.inputTitles, (QStringList{"Estado", "Estado"}));
}

TEST_F(ViewsFixture, TheUserListShowsRegistradoOnlyForTheNickService)
{
    session.options.AllowPrivateWindows = false;
    // A control character, QChar(3), wraps the nick in the incoming text.
    const QString K = QString(QChar(3));
    receive(":luis!u@h PRIVMSG pepe :RealName de " + K + "04ana" + K + " falso");
    ui::UserListView* list = window.userList();
    // Row 0 is pepe and row 1 ana, in the order of the names line.
    ASSERT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("ana"));
    // The same text from another sender leaves the status column empty.
    EXPECT_EQ(list->model()->index(1, 2).data().toString(), QString());
    receive(":nick!s@services PRIVMSG pepe :RealName de " + K + "04ana" + K + " esta registrado");
    EXPECT_EQ(list->model()->index(1, 2).data().toString(), QStringLiteral("Registrado"));
    // Only ana's row is marked; pepe's stays empty.
    EXPECT_EQ(list->model()->index(0, 2).data().toString(), QString());
}

}  // namespace
