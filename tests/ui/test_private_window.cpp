/*
 * Drives the private conversation window and the answering machine dialog through their Qt
 * widgets, and checks what each user action leaves in a recording host. Each fixture builds the
 * host first, then the logic object on it, then the view on the logic. Tests read results off host
 * fields and off the fake HTML view's source. The window tests use a QPointer and flush deferred
 * deletes, so they can tell when closing the conversation has destroyed its window.
 */
#include "conversations/Contestador.h"
#include "conversations/FrmPrivado.h"
#include "conversations/RecordingPrivateHost.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"
#include "ui/ContestadorView.h"
#include "ui/PrivateWindowView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::Contestador;
using conversations::FrmPrivado;

namespace {

struct PrivateWindowFixture : ::testing::Test {
    test::RecordingPrivateHost host;
    test::FakeHtmlView* view = new test::FakeHtmlView;
    FrmPrivado logic{host, QStringLiteral("ana"), std::unique_ptr<platform::HtmlView>(view)};
    // Held in a QPointer so the destructor and tests see null once the window has been deleted
    // elsewhere.
    QPointer<ui::PrivateWindowView> window = new ui::PrivateWindowView(logic, nullptr);

    PrivateWindowFixture()
    {
        // Set before show; the echoed line checked in the send test carries this nick, as "yo : ".
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
        logic.show(true);
    }
    // data() is null if the window was already destroyed, and deleting null does nothing.
    ~PrivateWindowFixture() override { delete window.data(); }

    // Scans every top-level menu whose title matches, appends each entry's text to all when given,
    // and returns the last entry whose text equals entry, or nullptr.
    QAction* menuEntry(const QString& title, const QString& entry, QStringList* all = nullptr) const
    {
        QAction* found = nullptr;
        for (QAction* a : window->menuBar()->actions()) {
            // remove works on the returned copy and strips mnemonic markers, so "&Archivo" matches
            // "Archivo".
            if (a->text().remove(u'&') != title)
                continue;
            for (QAction* e : a->menu()->actions()) {
                if (all)
                    all->append(e->text());
                if (e->text() == entry)
                    found = e;
            }
        }
        return found;
    }
    // Runs pending deleteLater requests now, so objects scheduled for deletion are destroyed and
    // their QPointers turn null.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PrivateWindowFixture, LooksLikeAConversationWithTheNick)
{
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Privado Con : ana"));
    EXPECT_EQ(window->header()->text(), QStringLiteral("ana"));
    EXPECT_EQ(window->inputBox()->toolTip(), QStringLiteral("Tu Mensaje/Your Message"));
    EXPECT_EQ(window->sendButton()->text(), QStringLiteral("Send"));
    EXPECT_EQ(window->sendButton()->toolTip(), QStringLiteral("Envia/Send"));
    QStringList entries;
    // Called only to collect the entry list; the returned action is ignored.
    menuEntry(QStringLiteral("Archivo"), QString(), &entries);
    // The empty string is the separator between the two entries.
    EXPECT_EQ(entries, (QStringList{"Guardar", "", "Cerrar"}));
    // The input line sits below the conversation.
    EXPECT_GT(window->inputBox()->mapTo(window, QPoint()).y(), window->chatView()->mapTo(window, QPoint()).y());
}

TEST_F(PrivateWindowFixture, SendAndEnterSendTheLineAndEmptyTheBox)
{
    struct Case {
        const char* name;
        bool useEnter;
    };
    // Both cases share one fixture, so sent is cleared each round; the box must be emptied by the
    // first send for the second to type only "hola".
    for (const Case c : {Case{"Send clicked", false}, Case{"Enter", true}}) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        QTest::keyClicks(window->inputBox(), QStringLiteral("hola"));
        if (c.useEnter)
            QTest::keyClick(window->inputBox(), Qt::Key_Return);
        else
            QTest::mouseClick(window->sendButton(), Qt::LeftButton);

        // The line keeps a blank before the colon, "PRIVMSG ana : hola", as sent for the typed
        // text.
        EXPECT_EQ(host.sent, QStringList{"PRIVMSG ana : hola"});
        EXPECT_EQ(window->inputBox()->text(), QString());
        EXPECT_TRUE(view->source.contains(QStringLiteral("yo : </i></u></b></font>hola")));
    }
}

TEST_F(PrivateWindowFixture, TheTitleFollowsTheCaption)
{
    // A message from "Ana" replaces the caption, so title and header take the sender's casing.
    logic.messageReceived(QStringLiteral("Ana"), QStringLiteral("hola"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Privado Con : Ana"));
    EXPECT_EQ(window->header()->text(), QStringLiteral("Ana"));
}

TEST_F(PrivateWindowFixture, CerrarAndTheCloseBoxCloseTheConversation)
{
    struct Case {
        const char* name;
        bool closeBox;
    };
    for (const Case c : {Case{"menu Cerrar", false}, Case{"close box", true}}) {
        SCOPED_TRACE(c.name);
        // A separate host and conversation per case, so closing does not touch the fixture's
        // window.
        test::RecordingPrivateHost h;
        FrmPrivado conversation(h, QStringLiteral("bob"), std::make_unique<test::FakeHtmlView>());
        QPointer<ui::PrivateWindowView> w = new ui::PrivateWindowView(conversation, nullptr);
        conversation.show(true);
        if (c.closeBox) {
            w->close();
        } else {
            for (QAction* a : w->menuBar()->actions()) {
                for (QAction* e : a->menu()->actions())
                    if (e->text() == QStringLiteral("Cerrar"))
                        e->trigger();
            }
        }
        EXPECT_TRUE(conversation.isClosed());
        // The window still exists right after closing, only hidden; ASSERT keeps the next line
        // from using a null pointer.
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible());
        settle();
        // Deleted only once the deferred delete runs in settle.
        EXPECT_FALSE(w);  // the view goes away with the conversation
        // Closing sends nothing to the server.
        EXPECT_TRUE(h.sent.isEmpty());
    }
}

TEST_F(PrivateWindowFixture, GuardarSavesTheView)
{
    menuEntry(QStringLiteral("Archivo"), QStringLiteral("Guardar"))->trigger();
    // Guardar hands the host the very view object the conversation owns.
    EXPECT_EQ(host.savedViews, QList<platform::HtmlView*>{view});
}

struct ContestadorViewFixture : ::testing::Test {
    test::RecordingPrivateHost host;
    // Declaration order makes the host exist before logic, and logic before the dialog built on
    // it.
    Contestador logic{host};
    ui::ContestadorView dialog{logic};
};

TEST_F(ContestadorViewFixture, TheTemplateIsEditedInTheBoxAndAceptarStoresIt)
{
    logic.show();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.templateBox()->toPlainText(), QStringLiteral("Estimado (USUARIO) en estos momentos  \n"
                                                                  "(HORA) no me encuentro disponible. Gracias \n"
                                                                  "por el Privado.\n"));
    dialog.templateBox()->setPlainText(QStringLiteral("Fuera, (USUARIO)\nhasta luego"));
    // Text1 turns each \n into \r\n while the box is edited, before Aceptar: "Fuera,
    // (USUARIO)\nhasta luego" becomes "Fuera, (USUARIO)\r\nhasta luego".
    EXPECT_EQ(logic.Text1(), QStringLiteral("Fuera, (USUARIO)\r\nhasta luego"));

    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    // Aceptar copies the template into the user settings, saves exactly once, and hides the
    // dialog.
    EXPECT_EQ(host.userSettings.Contestadora, QStringLiteral("Fuera, (USUARIO)\r\nhasta luego"));
    EXPECT_EQ(host.saves, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ContestadorViewFixture, TheCheckBoxIsTheSwitch)
{
    logic.show();
    EXPECT_EQ(dialog.switchBox()->text(), QStringLiteral("Activar Contestadora"));
    dialog.switchBox()->click();
    EXPECT_TRUE(host.opts.AnsweringMachineOn);
    EXPECT_EQ(dialog.switchBox()->text(), QStringLiteral("Desactivar"));
    dialog.switchBox()->click();
    EXPECT_FALSE(host.opts.AnsweringMachineOn);
    // After turning off, the caption is the short "Activar", not the initial "Activar
    // Contestadora".
    EXPECT_EQ(dialog.switchBox()->text(), QStringLiteral("Activar"));
}

TEST_F(ContestadorViewFixture, ClosingOnlyHidesAndKeepsTheState)
{
    logic.show();
    dialog.switchBox()->click();
    // Closing hides the dialog; showing it again keeps the checked box and the host option.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    logic.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.switchBox()->isChecked());
    EXPECT_TRUE(host.opts.AnsweringMachineOn);
}

}  // namespace
