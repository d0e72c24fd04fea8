// The main room's messages are dressed with the ornament editor's ornaments,
// as they stand when the message is sent: typed, chosen, or cycled while the
// editor's window is hidden.
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "config/ListFile.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

const QString R(QChar(15));
const QString C(QChar(3));

// The Files folder is shared by the tests of this program: the pairs start
// empty, and the settings file is left as it was found.
struct OrnamentSending : ::testing::Test {
    QString settingsPath = filesPath(QString::fromLatin1(config::kSettingsFileName));
    std::optional<QByteArray> settingsBefore;

    OrnamentSending()
    {
        QFile::remove(filesPath(compose::FrmAdornos::listFileName()));
        QFile file(settingsPath);
        if (file.open(QIODevice::ReadOnly))
            settingsBefore = file.readAll();
    }
    ~OrnamentSending() override
    {
        QFile::remove(filesPath(compose::FrmAdornos::listFileName()));
        QFile::remove(settingsPath);
        if (settingsBefore) {
            QFile file(settingsPath);
            if (file.open(QIODevice::WriteOnly))
                file.write(*settingsBefore);
        }
    }
};

struct OrnamentWorld : OrnamentSending, test::ClientWorld<> {
    QString sendHola()
    {
        socket.clearSent();
        frm.outgoing().cmdChat_Click(QStringLiteral("hola"));
        return socket.sentLines().value(0);
    }
};

TEST_F(OrnamentWorld, ASentLineCarriesTheEditorsOrnaments)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    compose::FrmAdornos& editor = frm.adornos();
    editor.setText1(C + "04<<");
    editor.izquierdoClicked();
    editor.setText1(QStringLiteral(">>"));
    editor.derechoClicked();
    editor.HScroll2_Change(12);
    EXPECT_EQ(sendHola(), "PRIVMSG #sala :" + C + "04<<" + R + "hola" + R + R + C + "12>>" + R);
    // Sending keeps the ornaments in the settings, as before.
    EXPECT_EQ(frm.settings().AdornoIzquierdo, C + "04<<");
    EXPECT_EQ(frm.settings().ColorDerecho, QStringLiteral("12"));

    // A change typed straight into the right box is in effect at once.
    editor.setAdornoD(QStringLiteral("]"));
    EXPECT_EQ(sendHola(), "PRIVMSG #sala :" + C + "04<<" + R + "hola" + R + R + C + "12]" + R);
    editor.limpiarClicked();
    EXPECT_EQ(sendHola(), "PRIVMSG #sala :" + R + "hola" + R + R + C + "12" + R);
}

TEST_F(OrnamentWorld, CyclingGoesOnWhileTheWindowIsHidden)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    compose::FrmAdornos& editor = frm.adornos();
    editor.inUse().setTexts(QStringLiteral("("), QStringLiteral(")"));
    editor.almacenarClicked();
    editor.inUse().setTexts(QStringLiteral("{"), QStringLiteral("}"));
    editor.almacenarClicked();
    editor.randomClicked();
    editor.aceptarClicked();
    clock.advance(compose::FrmAdornos::kCycleIntervalMs);
    EXPECT_EQ(sendHola(), "PRIVMSG #sala :(" + R + "hola" + R + R + ")" + R);
    clock.advance(compose::FrmAdornos::kCycleIntervalMs);
    EXPECT_EQ(sendHola(), "PRIVMSG #sala :{" + R + "hola" + R + R + "}" + R);
}

TEST_F(OrnamentSending, TheNextStartBringsBackTheOrnamentsTheirBarsAndThePairs)
{
    {
        test::ClientWorld<> first;
        first.frm.Form_Load();
        compose::FrmAdornos& editor = first.frm.adornos();
        editor.setAdornoI(QStringLiteral("<"));
        editor.setAdornoD(QStringLiteral(">"));
        editor.HScroll1_Change(4);
        editor.almacenarClicked();
        editor.aceptarClicked();
    }
    test::ClientWorld<> second;
    second.frm.Form_Load();
    compose::FrmAdornos& editor = second.frm.adornos();
    EXPECT_EQ(editor.AdornoI(), QStringLiteral("<"));
    EXPECT_EQ(editor.AdornoD(), QStringLiteral(">"));
    EXPECT_EQ(editor.HScroll1(), 4);
    EXPECT_EQ(editor.List1(), QStringList{"[IZQ]" + C + "04<[/IZQ][DER]>[/DER]"});
}

}  // namespace
