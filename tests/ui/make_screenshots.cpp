// Draws the client's windows offscreen and saves them as pictures for the
// README: scripts/screenshots runs it. Not a test.
#include "app/FrmMain.h"
#include "config/FrmOption.h"
#include "conversations/Alerts.h"
#include "support/ClientWorld.h"
#include "ui/AdornosView.h"
#include "ui/AlertView.h"
#include "ui/ConexionView.h"
#include "ui/FavoritosView.h"
#include "ui/IconosView.h"
#include "ui/MemoToolView.h"
#include "ui/IdentificaView.h"
#include "ui/RegistradorView.h"
#include "ui/RobotView.h"
#include "ui/MultiPrivadosView.h"
#include "ui/OperadorView.h"
#include "ui/WhoisDialog.h"
#include "ui/TetrisView.h"
#include "ui/OptionView.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

using namespace quibra;

namespace {

// Shows the widget and lets pending events run before grabbing it, so layout and painting are done
// and the picture is not of a blank, unsized window.
void save(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(folder).filePath(name));
}

}  // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller already chose one, so the pictures can be
    // drawn with no display attached.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The skin is applied to the application before any view is built, so every picture shows the
    // skinned look.
    QApplication app(argc, argv);
    ui::applySkin(app);
    // The first command-line argument, when given, is the folder the pictures go to; with none
    // they go to "docs". mkpath creates it, along with any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    // One fake client world supplies the session, fake clock, dialogs, keyring and socket used by
    // every window below; frm is its main form.
    test::ClientWorld<> client;
    app::FrmMain& frm = client.frm;

    // openConexion can return null, and then no connection picture is written.
    if (config::FrmConexion* conexion = frm.openConexion()) {
        ui::ConexionView dialog(*conexion);
        save(dialog, out, QStringLiteral("connection-dialog.png"));
    }

    // The options form works on the session's own options, and the view is built over that form.
    config::FrmOption options(client.session.options);
    ui::OptionView optionView(options);
    save(optionView, out, QStringLiteral("options-dialog.png"));

    // The alert gets an empty link. ShowAlert may return null, and then no alert picture is made.
    conversations::FrmAlert* alert =
        frm.alerts().ShowAlert(QStringLiteral("hola, \u00bfc\u00f3mo est\u00e1s?"), QStringLiteral("Privado Con : ana"),
                               QString());
    if (alert) {
        // Advancing the fake clock by 3000 ms runs the alert's timed steps before the view is
        // made, so the picture is not of its first moment.
        client.clock.advance(3000);
        auto* alertView = new ui::AlertView(*alert);
        save(*alertView, out, QStringLiteral("alert.png"));
    }

    // Favourites from a folder of their own, so the real list is never touched.
    client.connectTo(QStringLiteral("irc://irc.example.net/charla?nick=pepe"));
    // Standard IRC lines: 001 welcomes pepe, JOIN puts him in #charla, and 353 lists the six nicks
    // there. This gives the later windows a connected session with a room and people in it.
    client.receive(QStringLiteral(":irc.example.net 001 pepe :Hola\r\n:pepe!u@h JOIN :#charla\r\n"
                                  ":irc.example.net 353 pepe = #charla :pepe ana beto carla dani eva\r\n"));
    QTemporaryDir favourites;
    // The favourites form reads and writes in the temporary folder passed here, which is removed
    // when the folder object goes out of scope.
    services::FrmFavoritos fav(frm, favourites.path());
    ui::FavoritosView favView(fav);
    fav.show();
    // Agrega_Click is clicked once, then again after CurrentChannel is switched to #musica, so the
    // two clicks are made with different current channels.
    fav.Agrega_Click();
    client.session.connection.CurrentChannel = QStringLiteral("#musica");
    fav.Agrega_Click();
    save(favView, out, QStringLiteral("favourites.png"));

    ui::MultiPrivadosView multiView(frm.multiPrivados());
    frm.multiPrivados().show();
    frm.multiPrivados().setText1(QStringLiteral("hola, esta noche hay concierto en #musica"));
    // Ticks rows 1, 3 and 4, so the picture shows a mix of ticked and unticked rows.
    for (int row : {1, 3, 4})
        frm.multiPrivados().setTicked(row, true);
    save(multiView, out, QStringLiteral("multi-private.png"));

    ui::RegistradorView registradorView(frm.registrador());
    frm.registrador().Form_Load();
    // Fills two of the registration boxes so the picture is not empty; Form_Load runs first so
    // these values are not reset by it.
    frm.registrador().setBox(services::FrmRegistrador::Box::Text1, QStringLiteral("pepe@correo.es"));
    frm.registrador().setBox(services::FrmRegistrador::Box::Text5, QStringLiteral("charla"));
    save(registradorView, out, QStringLiteral("registration.png"));

    ui::IdentificaView identificaView(frm.identifica());
    frm.identifica().Form_Load();
    frm.identifica().setText1(QStringLiteral("charla"));
    frm.identifica().setText2(QStringLiteral("secreto"));
    save(identificaView, out, QStringLiteral("founder-identification.png"));

    ui::OperadorView operadorView(frm.operador());
    frm.operador().show();
    // Each nick is typed before its button is clicked: beto is made operator, dani is banned, and
    // eva is left in the box for the picture.
    frm.operador().setText1(QStringLiteral("beto"));
    frm.operador().Operadores_Click();
    frm.operador().setText1(QStringLiteral("dani"));
    frm.operador().Banear_Click();
    frm.operador().setText1(QStringLiteral("eva"));
    save(operadorView, out, QStringLiteral("operator-tools.png"));

    ui::WhoisDialog whoisView(frm.frmWhois());
    // A full WHOIS reply in standard numerics: 311 user and host, 312 server, 319 channels, and
    // 318 closing the list.
    client.receive(QStringLiteral(":irc.example.net 311 pepe ana ~ana 10.0.0.7 * :Ana Garcia\r\n"
                                  ":irc.example.net 312 pepe ana irc.example.net :Servidor de ejemplo\r\n"
                                  ":irc.example.net 319 pepe ana :@#charla +#musica #amigos\r\n"
                                  ":irc.example.net 318 pepe ana :End of WHOIS list\r\n"));
    save(whoisView, out, QStringLiteral("whois.png"));

    // The memos: the service's list, one read, an answer being written.
    services::FrmMemoTool& memos = frm.memoTool();
    ui::MemoToolView memoView(memos, nullptr);
    memos.load();
    // The memo service's list reply with three entries. The later calls open entry 0, start an
    // answer, turn on bold and type the answer text.
    client.receive(QStringLiteral(":MeMO!s@h PRIVMSG pepe :* 1  ana 12:30:45 01/02/2024 CET "
                                  "2  beto 18:05:10 02/02/2024 CEST 3  carla 09:12:00 03/02/2024 CET\r\n"));
    memos.entryDoubleClicked(0);
    memos.responderClicked();
    memos.negritaClicked();
    memos.setTxtMsg(QStringLiteral("nos vemos esta noche en #musica"), 0);
    save(memoView, out, QStringLiteral("memos.png"));

    // The ornament editor, its pairs and settings in a folder of their own.
    QTemporaryDir ornamentFiles;
    // The editor gets its own settings file and list file in a temporary folder, so the ornament
    // list and settings the client keeps are not changed.
    config::SettingsStore ornamentSettings(ornamentFiles.filePath(QStringLiteral("settings")), client.keyring);
    compose::OrnamentsInUse ornaments;
    compose::FrmAdornos adornos(ornaments, client.clock, client.dialogs, ornamentSettings,
                                ornamentFiles.filePath(compose::FrmAdornos::listFileName()), {});
    ui::AdornosView adornosView(adornos);
    adornos.Form_Load();
    // QChar(3) is the IRC colour control code; each use below is followed by a two-digit colour
    // number.
    const QString color(QChar(3));
    // Stores two ornament pairs through the same path the Almacenar button uses. The list then
    // holds entries 0 and 1, and entry 1 is selected next.
    for (const auto& [left, right] : {std::pair{"(*", "*)"}, std::pair{".:\u00b7", "\u00b7:."}}) {
        ornaments.setTexts(QString::fromUtf8(left), QString::fromUtf8(right));
        adornos.almacenarClicked();
    }
    adornos.selectEntry(1);
    // A left ornament made of two coloured symbols, applied with izquierdoClicked; the right one
    // mirrors it and is applied with derechoClicked.
    adornos.setText1(color + QStringLiteral("04\u2665") + color + QStringLiteral("12\u2605 "));
    adornos.izquierdoClicked();
    adornos.setText1(color + QStringLiteral("12 \u2605") + color + QStringLiteral("04\u2665"));
    adornos.derechoClicked();
    // Moves both colour bars to 4 and 12 as a drag would, so the boxes show coloured text.
    adornos.HScroll1_Change(4);
    adornos.HScroll2_Change(12);
    save(adornosView, out, QStringLiteral("ornament-editor.png"));

    // The emoticon picker has no message box to insert into here; it is built only to be drawn.
    ui::IconosView iconosView(nullptr);
    save(iconosView, out, QStringLiteral("emoticon-picker.png"));

    // The robot panel with a file loaded, half-way through its lines.
    QTemporaryDir robotFiles;
    const QString robotPath = robotFiles.filePath(QStringLiteral("saludos.txt"));
    // Writes five CRLF-ended lines for the robot to load. If the file cannot be opened, load gets
    // a missing file.
    if (QFile file(robotPath); file.open(QIODevice::WriteOnly))
        file.write("Hola a todos, que tal la noche\r\nBienvenidos a #sala\r\nRecuerden las reglas, "
                   "nada de flood\r\nMusica en vivo el viernes\r\nNos vemos pronto\r\n");
    frm.robot().load(robotPath);
    frm.robot().select(2);
    ui::RobotView robotView(frm.robot(), {});
    robotView.resize(420, 300);
    save(robotView, out, QStringLiteral("robot.png"));

    // A game in progress: a stack with a gap, a bar dropped into it clearing
    // two rows, and the next piece on its way down.
    test::FakeClock gameClock;
    test::FakeDialogs gameDialogs;
    // The piece picker returns 6, 1, 5, 6, 1, … in turn. The index grows on each call and is
    // reduced modulo the list size, so the game is the same on every run.
    game::TetrisGame tetris(gameClock, gameDialogs, [kinds = std::vector<int>{6, 1, 5}, i = 0]() mutable {
        return kinds[std::size_t(i++) % kinds.size()];
    });
    ui::TetrisView tetrisView(tetris);
    tetris.Inicio_Click();
    // Eight rows of seven cells, each a hex digit naming the value to fill or '.' for an empty
    // cell.
    const char* stack[] = {"e......", "ee...c.", "9e..6cc", "9a..6bc", "99a.6b.", "1aa.eb.", "11c.eeb", "1cc.ee9"};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 7; ++column) {
            const char c = stack[row][column];
            if (c != '.')
                tetris.fillCell((9 + row) * 10 + column, QString(QChar::fromLatin1(c)).toInt(nullptr, 16));
        }
    }
    tetris.keyTyped(game::GameKey::Rotate);
    tetris.keyTyped(game::GameKey::Drop);
    // Lets four of the game's intervals pass on the fake clock, so the timed fall runs before the
    // last two keys move the next piece.
    gameClock.advance(4 * tetris.intervalMs());
    tetris.keyTyped(game::GameKey::Left);
    tetris.keyTyped(game::GameKey::Rotate);
    save(tetrisView, out, QStringLiteral("tetris.png"));
    // The pictures are the only output; the program does not go on into app.exec().
    return 0;
}
