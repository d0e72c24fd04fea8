// Draws the client's windows offscreen and saves them as pictures for the
// README: scripts/screenshots runs it. Not a test.
#include "app/FrmMain.h"
#include "config/FrmOption.h"
#include "conversations/Alerts.h"
#include "support/ClientWorld.h"
#include "ui/AlertView.h"
#include "ui/ConexionView.h"
#include "ui/OptionView.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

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
    return 0;
}
