/*
 * Exercises the Favoritos and Multi Privados windows over a test client world. The fixture
 * connects to viejo.net on port 6690 and receives the welcome, a join to #antes and a names reply
 * listing pepe, ana, beto and carla. It then advances the test clock a minute and clears what the
 * socket sent, so every test starts in that room with nothing recorded. Each view is built over a
 * logic object from frm and appears when that object's show() is called, and timed sending runs
 * only as the clock is advanced. The favourites file is removed before and after each test.
 */
#include "common/FilesFolder.h"
#include "config/ListFile.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/FavoritosView.h"
#include "ui/MainWindowView.h"
#include "ui/MultiPrivadosView.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// ClientWorld<> supplies the frm, socket, clock, connectTo, receive and filesPath used below.
struct ServiceWindowsFixture : ::testing::Test, test::ClientWorld<> {
    ServiceWindowsFixture()
    {
        // Removing the favourites file first keeps entries from an earlier run out of the list.
        QFile::remove(listPath());
        frm.settings().Nick = QStringLiteral("pepe");
        connectTo(QStringLiteral("irc://viejo.net:6690/antes?nick=pepe"));
        receive(QStringLiteral(":viejo.net 001 pepe :Hola\r\n:pepe!u@h JOIN :#antes\r\n"
                               ":viejo.net 353 pepe = #antes :pepe ana beto carla\r\n"));
        clock.advance(60000);
        // Clearing the recorded lines leaves only a test's own sends for privmsgs to find.
        socket.clearSent();
    }
    ~ServiceWindowsFixture() override { QFile::remove(listPath()); }
    static QString listPath() { return filesPath(QStringLiteral("Channels.ini")); }
    static void click(QPushButton* button)
    {
        // An ASSERT in a helper returns from the helper only. The failure is recorded with the
        // button's caption and the click is skipped, but the test carries on.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList privmsgs()
    {
        QStringList lines;
        // Straight from the socket: advancing the clock here would run the sender on.
        for (const QString& line : socket.sentLines())
            if (line.startsWith(QStringLiteral("PRIVMSG ")))
                lines.append(line);
        return lines;
    }
};

TEST_F(ServiceWindowsFixture, FavoritosAddsTheRoomAndAClickMovesThere)
{
    ui::FavoritosView view(frm.favoritos());
    frm.favoritos().show();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Favoritos"));
    // Text1 shows the current channel without its '#', and the user cannot edit it.
    EXPECT_EQ(view.Text1()->text(), QStringLiteral("antes"));
    EXPECT_TRUE(view.Text1()->isReadOnly());
    EXPECT_EQ(view.Agrega()->toolTip(), QStringLiteral("Agregar/Add"));
    EXPECT_EQ(view.Remover()->toolTip(), QStringLiteral("Remover/Remove"));
    EXPECT_EQ(view.lstCanales()->toolTip(), QStringLiteral("Tus Canales Favoritos/Your Favorite Channels"));

    click(view.Agrega());
    ASSERT_EQ(view.lstCanales()->count(), 1);
    // The list shows the room; the markers stay out of sight.
    EXPECT_EQ(view.lstCanales()->item(0)->text(), QStringLiteral("antes"));
    QStringList stored;
    config::readListFile(listPath(), stored);
    // For antes the stored line is the room name, then 56 blanks, then the chan, srv and port
    // markers, so the markers start after 61 characters.
    EXPECT_EQ(stored.value(0), QStringLiteral("antes") + QString(56, u' ') +
                                   QStringLiteral("<chan>#antes</chan><srv>viejo.net</srv><port>6690</port>"));

    // An entry for another server, then a click on it.
    frm.favoritos().closed();
    // The file is written while the window is closed; show() below reads it again, which is why
    // the count becomes 2.
    QFile file(listPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(config::formatListFile(
        {services::favouriteEntry(QStringLiteral("#nuevo"), QStringLiteral("nuevo.net"), 7000)}));
    file.close();
    frm.favoritos().show();
    ASSERT_EQ(view.lstCanales()->count(), 2);
    QListWidget* list = view.lstCanales();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // Clicking an entry for another server reconnects the socket to that entry's host and port and
    // shows its room in Text1.
    EXPECT_EQ(socket.host(), QStringLiteral("nuevo.net"));
    EXPECT_EQ(socket.port(), 7000);
    EXPECT_EQ(view.Text1()->text(), QStringLiteral("nuevo"));

    // "Remover" takes the clicked entry off the list and the file.
    click(view.Remover());
    ASSERT_EQ(view.lstCanales()->count(), 1);
    stored.clear();
    config::readListFile(listPath(), stored);
    EXPECT_EQ(stored.size(), 1);
}

TEST_F(ServiceWindowsFixture, MultiPrivadosSendsToTheTickedNicksAndReturnsToRest)
{
    ui::MultiPrivadosView view(frm.multiPrivados());
    frm.multiPrivados().show();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Multi Privados"));
    EXPECT_EQ(view.Text1()->toolTip(), QStringLiteral("Tu Mensaje/Your Message"));
    EXPECT_EQ(view.actualizarSala()->text(), QStringLiteral("Actualizar Sala Principal"));
    EXPECT_EQ(view.actualizarSala()->toolTip(),
              QStringLiteral("Actualiza usuarios sala Principal/Update Principal Room sers"));
    EXPECT_EQ(view.actualizarTodos()->toolTip(),
              QStringLiteral("Actualiza usuarios todas las ventana/Update all windows users"));
    EXPECT_EQ(view.seleccionarTodos()->toolTip(), QStringLiteral("Todos los Usuarios/All enable"));
    EXPECT_EQ(view.seleccionarNinguno()->toolTip(), QStringLiteral("Deshabilitar todos/All disable "));
    EXPECT_EQ(view.enviarMensajes()->toolTip(), QStringLiteral("Enviar Mensaje/Send Message"));
    // At rest the pause combo shows 10 of its 20 choices and the progress bar reads 0 of 10.
    EXPECT_EQ(view.Combo1()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(view.Combo1()->count(), 20);
    EXPECT_EQ(view.Combo1()->toolTip(), QStringLiteral("Tiempo entre Mensage / Message between time"));
    EXPECT_EQ(view.ListView1()->headerItem()->text(0), QStringLiteral("Usuarios"));
    EXPECT_EQ(view.Progreso()->maximum(), 10);
    EXPECT_EQ(view.Progreso()->value(), 0);

    QTreeWidget* list = view.ListView1();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    QTest::keyClicks(view.Text1(), QStringLiteral("hola"));
    view.Combo1()->setCurrentText(QStringLiteral("2"));
    // Rows follow the order of the names reply, pepe, ana, beto, carla, so rows 1 and 3 are ana
    // and carla.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);  // ana
    list->topLevelItem(3)->setCheckState(0, Qt::Checked);  // carla
    click(view.enviarMensajes());
    // Starting a run sets the bar's maximum to the number of ticked nicks, here 2.
    EXPECT_EQ(view.Progreso()->maximum(), 2);

    clock.advance(1000);
    EXPECT_FALSE(view.enviarMensajes()->isEnabled());
    // Rows at 1, 3, 5 and 7 seconds; the run ends one pause after the last.
    clock.advance(6000);
    EXPECT_EQ(view.Progreso()->value(), 2);
    // Each message goes out as 'PRIVMSG nick : text', with a blank on both sides of the colon.
    EXPECT_EQ(privmsgs(), (QStringList{QStringLiteral("PRIVMSG ana : hola"), QStringLiteral("PRIVMSG carla : hola")}));
    EXPECT_FALSE(view.enviarMensajes()->isEnabled());
    clock.advance(2000);
    EXPECT_EQ(privmsgs().size(), 2);
    EXPECT_TRUE(view.enviarMensajes()->isEnabled());
    // Once the run ends the button comes back and the bar returns to its resting 0 of 10.
    EXPECT_EQ(view.Progreso()->maximum(), 10);
    EXPECT_EQ(view.Progreso()->value(), 0);

    click(view.seleccionarTodos());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
    click(view.seleccionarNinguno());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    click(view.actualizarTodos());
    EXPECT_EQ(list->topLevelItemCount(), 0);  // no secondary rooms open
    click(view.actualizarSala());
    // Refreshing from the main room lists its four names again.
    EXPECT_EQ(list->topLevelItemCount(), 4);
}

// Every nick is ticked and the pause stays at the default of 10, so the three remaining messages
// would fall well inside the 120 seconds advanced after closing. Only the one sent before the
// close may be found.
TEST_F(ServiceWindowsFixture, ClosingMultiPrivadosStopsTheRun)
{
    ui::MultiPrivadosView view(frm.multiPrivados());
    frm.multiPrivados().show();
    QTest::keyClicks(view.Text1(), QStringLiteral("hola"));
    click(view.seleccionarTodos());
    click(view.enviarMensajes());
    clock.advance(1000);
    ASSERT_EQ(privmsgs().size(), 1);
    view.close();
    EXPECT_FALSE(view.isVisible());
    clock.advance(120000);
    EXPECT_EQ(privmsgs().size(), 1);
}

TEST_F(ServiceWindowsFixture, TheMenuEntriesOpenTheWindows)
{
    ui::MainWindowView window(frm, new QWidget);
    // Looks the caption up among the entries of every top-level menu, triggers the first exact
    // match and returns. A caption found nowhere fails the test.
    auto trigger = [&window](const QString& caption) {
        for (QAction* menu : window.menuBar()->actions()) {
            for (QAction* entry : menu->menu()->actions()) {
                if (entry->text() == caption) {
                    EXPECT_TRUE(entry->isEnabled()) << caption.toStdString();
                    entry->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no menu entry " << caption.toStdString();
    };
    trigger(QStringLiteral("Favoritos"));
    // The views are found as children of the main window, which is how the test reaches them.
    auto* favoritos = window.findChild<ui::FavoritosView*>();
    ASSERT_NE(favoritos, nullptr);
    EXPECT_TRUE(favoritos->isVisible());
    EXPECT_EQ(favoritos->Text1()->text(), QStringLiteral("antes"));

    trigger(QStringLiteral("Multi Privados"));
    auto* multi = window.findChild<ui::MultiPrivadosView*>();
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->isVisible());
    EXPECT_EQ(multi->ListView1()->topLevelItemCount(), 4);

    // Closed and opened again: the same window, loaded anew.
    multi->close();
    trigger(QStringLiteral("Multi Privados"));
    // Reopening reuses the single Multi Privados view rather than creating a second one.
    EXPECT_EQ(window.findChildren<ui::MultiPrivadosView*>().size(), 1);
    EXPECT_TRUE(multi->isVisible());
}

}  // namespace
