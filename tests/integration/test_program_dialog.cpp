// The main window driven like a user would: "Archivo > Conexion", a nick, the
// server and the room from the server list, then a chat with another user of
// a real ngIRCd.
#include "common/FilesFolder.h"
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/WaitFor.h"
#include "ui/ConexionView.h"
#include "ui/MainWindowView.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using test::waitFor;

namespace {

// Looks one menu level deep and returns the first action whose text matches exactly, or nullptr
// when no action matches.
QAction* menuAction(QMenuBar* bar, const QString& text)
{
    for (QAction* menu : bar->actions()) {
        // Top-level actions without a submenu cannot hold the entry.
        if (!menu->menu())
            continue;
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
    }
    return nullptr;
}

TEST(WholeProgram, ConnectsThroughTheConnectionDialogAndChats)
{
    test::NgircdServer server;
    server.useLowPorts();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The folder must exist before the server list can be written into it; mkpath also succeeds
    // when the folder is already there.
    QDir().mkpath(filesFolder());
    QFile list(filesPath(QStringLiteral("Quibra Irc.ini")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate replaces any earlier list. The file has one section, so the dialog shows one
    // server, and ROOMS has two entries separated by ";", so it shows two rooms. Lines end with
    // CRLF.
    list.write(QStringLiteral("[Pruebas]\r\nLOGINSERVER=127.0.0.1\r\nLOGINPORT=%1\r\nPERFILURL=NO DISPONIBLE\r\n"
                              "ROOMS=sala:Sala de pruebas;otra:Otra sala\r\n")
                   .arg(server.port())
                   .toLatin1());
    list.close();

    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    // Ana sits in the room first, so she sees the client's JOIN arrive.
    ana.sendLine(QStringLiteral("JOIN #sala"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN")).isEmpty());

    test::LiveClientWorld<> client;
    client.frm.Form_Load();
    ui::MainWindowView window(client.frm, nullptr);
    window.show();

    QAction* conexion = menuAction(window.menuBar(), QStringLiteral("Conexion"));
    ASSERT_NE(conexion, nullptr);
    conexion->trigger();
    auto* dialog = window.findChild<ui::ConexionView*>(QStringLiteral("conexionView"));
    ASSERT_NE(dialog, nullptr);
    // Lets the dialog finish showing before text is typed into it.
    QCoreApplication::processEvents();
    // Selecting the existing text first makes the typed nick replace any nick already filled in.
    dialog->txtNick()->selectAll();
    QTest::keyClicks(dialog->txtNick(), "prueba");
    QListWidget* servers = dialog->List1();
    ASSERT_EQ(servers->count(), 1);
    // Clicking the server fills the room list, and the events are processed before the rooms are
    // read.
    QTest::mouseClick(servers->viewport(), Qt::LeftButton, {}, servers->visualItemRect(servers->item(0)).center());
    QCoreApplication::processEvents();
    QListWidget* rooms = dialog->List2();
    ASSERT_EQ(rooms->count(), 2);
    // Clicking the first room, "sala", is all that starts the connection; nothing else is
    // triggered before ana sees the JOIN.
    QTest::mouseClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(0)).center());

    const QString join = ana.waitForLine(QStringLiteral(":prueba!"), 10000);
    EXPECT_TRUE(join.contains(QStringLiteral("JOIN")) && join.contains(QStringLiteral("#sala"))) << join.toStdString();
    ana.sendLine(QStringLiteral("PRIVMSG #sala :bienvenido prueba"));
    EXPECT_TRUE(waitFor([&] { return client.viewHas(QStringLiteral("bienvenido prueba")); }));
    // On failure, lists the text of every message box that was raised.
    EXPECT_TRUE(client.dialogs.boxes.isEmpty()) << client.dialogs.boxTexts().join(u'\n').toStdString();
}

}  // namespace
