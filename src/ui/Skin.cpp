#include "ui/Skin.h"

#include <QApplication>
#include <QFile>

// Resources of a static library must be registered by hand.
static void initSkinResources()
{
    Q_INIT_RESOURCE(skin);
}

namespace quibra::ui {

void applySkin(QApplication& application)
{
    initSkinResources();
    application.setStyle(QStringLiteral("Fusion"));
    QFile file(QStringLiteral(":/skin/quibra.qss"));
    if (file.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(file.readAll()));
}

}  // namespace quibra::ui
