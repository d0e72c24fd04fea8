// Draws the client's windows offscreen and saves them as pictures for the
// README: scripts/screenshots runs it. Not a test.
#include "app/FrmMain.h"
#include "config/FrmOption.h"
#include "conversations/Alerts.h"
#include "support/ClientWorld.h"
#include "ui/AlertView.h"
#include "ui/ConexionView.h"
#include "ui/FavoritosView.h"
#include "ui/MultiPrivadosView.h"
#include "ui/OptionView.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

using namespace quibra;

namespace {

void save(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(folder).filePath(name));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applySkin(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    test::ClientWorld<> client;
    app::FrmMain& frm = client.frm;

    if (config::FrmConexion* conexion = frm.openConexion()) {
        ui::ConexionView dialog(*conexion);
        save(dialog, out, QStringLiteral("connection-dialog.png"));
    }

    config::FrmOption options(client.session.options);
    ui::OptionView optionView(options);
    save(optionView, out, QStringLiteral("options-dialog.png"));

    conversations::FrmAlert* alert =
        frm.alerts().ShowAlert(QStringLiteral("hola, \u00bfc\u00f3mo est\u00e1s?"), QStringLiteral("Privado Con : ana"),
                               QString());
    if (alert) {
        client.clock.advance(3000);
        auto* alertView = new ui::AlertView(*alert);
        save(*alertView, out, QStringLiteral("alert.png"));
    }

    // Favourites from a folder of their own, so the real list is never touched.
    client.connectTo(QStringLiteral("irc://irc.example.net/charla?nick=pepe"));
    client.receive(QStringLiteral(":irc.example.net 001 pepe :Hola\r\n:pepe!u@h JOIN :#charla\r\n"
                                  ":irc.example.net 353 pepe = #charla :pepe ana beto carla dani eva\r\n"));
    QTemporaryDir favourites;
    services::FrmFavoritos fav(frm, favourites.path());
    ui::FavoritosView favView(fav);
    fav.show();
    fav.Agrega_Click();
    client.session.connection.CurrentChannel = QStringLiteral("#musica");
    fav.Agrega_Click();
    save(favView, out, QStringLiteral("favourites.png"));

    ui::MultiPrivadosView multiView(frm.multiPrivados());
    frm.multiPrivados().show();
    frm.multiPrivados().setText1(QStringLiteral("hola, esta noche hay concierto en #musica"));
    for (int row : {1, 3, 4})
        frm.multiPrivados().setTicked(row, true);
    save(multiView, out, QStringLiteral("multi-private.png"));
    return 0;
}
