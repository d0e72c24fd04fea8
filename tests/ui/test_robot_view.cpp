// The robot panel on screen: "Mostrar > Robot", its buttons and tooltips,
// loading a file through "Abrir", the selection following the sending, and
// "X" back to the chat while the robot goes on.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/MainWindowView.h"
#include "ui/RobotView.h"

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// The window is shown without a connection; the test connects only when sending starts.
struct RobotPanel : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};
    QTemporaryDir dir;
    RobotPanel() { window.show(); }

    QAction* mostrar(const QString& entry)
    {
        for (QAction* menu : window.menuBar()->actions()) {
            if (menu->text().remove(u'&') != QStringLiteral("Mostrar"))
                continue;
            for (QAction* a : menu->menu()->actions())
                if (a->text() == entry)
                    return a;
        }
        return nullptr;
    }
    // Buttons are found by object name, not by caption.
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    // Always writes robot.txt in the temporary folder, so each call replaces the last file; an
    // empty path means the write failed.
    QString file(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("robot.txt"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }
};

TEST_F(RobotPanel, ButtonsCaptionsAndTooltips)
{
    struct Case {
        const char* name;
        QString text;
        QString tip;
    };
    const Case cases[] = {
        {"Command5", "Abrir", "Abre archivo de  texto/ Open Text file"},
        {"Command24", "Iniciar", "Inicia Robot/Start Robot"},
        {"Command25", "Detener", "Detener Robot/Stop Robot"},
        {"Command23", "Limpiar", "Limpiar Robot/ Cleaning Robot"},
        {"Command6", "X", ""},
        {"Command1", "Insertar", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* b = button(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), c.text);
        EXPECT_EQ(b->toolTip(), c.tip);
    }
}

TEST_F(RobotPanel, AbrirIniciarDetenerLimpiarAndBackToTheChat)
{
    QAction* robotEntry = mostrar(QStringLiteral("Robot"));
    ASSERT_NE(robotEntry, nullptr);
    robotEntry->trigger();
    EXPECT_EQ(window.leftStack()->currentWidget()->objectName(), QStringLiteral("robotPanel"));
    EXPECT_TRUE(robotEntry->isChecked());

    auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    // Commas and CRLF both split entries, so "uno,dos\r\ntres" loads three entries, "dos" in row
    // 1.
    dialogs.fileAnswers.push_back(file("uno,dos\r\ntres"));
    QTest::mouseClick(button("Command5"), Qt::LeftButton);
    EXPECT_EQ(dialogs.fileTitles, QStringList{"Cargar Robot"});
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("dos"));

    // The user picks "uno": Iniciar goes on with "dos" (sent only when connected).
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(frm.robot().selected(), 0);
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    receive(QStringLiteral(":srv 001 pepe :Bienvenido\r\n:pepe!u@h JOIN :#sala"));
    QTest::mouseClick(button("Command24"), Qt::LeftButton);
    EXPECT_TRUE(frm.robot().isRunning());
    // After 1500 ms of fake time one line has gone out and the list selection has moved to row 1.
    clock.advance(1500);
    EXPECT_EQ(list->currentRow(), 1) << "the selection follows the line sent";
    QTest::mouseClick(button("Command25"), Qt::LeftButton);
    EXPECT_FALSE(frm.robot().isRunning());
    EXPECT_EQ(list->currentRow(), 1) << "Detener keeps the place";

    // "X": the chat again, the robot keeps sending while hidden.
    QTest::mouseClick(button("Command24"), Qt::LeftButton);
    QTest::mouseClick(button("Command6"), Qt::LeftButton);
    EXPECT_EQ(frm.leftPanel(), app::FrmMain::LeftPanel::Chat);
    EXPECT_TRUE(mostrar(QStringLiteral("Chat"))->isChecked());
    socket.clearSent();
    // One more second sends exactly one line to #sala, the last one, after which the robot stops
    // and the list has no selected row.
    clock.advance(1000);
    EXPECT_EQ(socket.sentLines().filter(QStringLiteral("PRIVMSG #sala")).size(), 1);
    EXPECT_FALSE(frm.robot().isRunning()) << "tres was the last line";
    EXPECT_EQ(list->currentRow(), -1);

    QTest::mouseClick(button("Command23"), Qt::LeftButton);
    // Limpiar empties the list.
    EXPECT_EQ(list->count(), 0);
}

}  // namespace
