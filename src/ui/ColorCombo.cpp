/*
 * Builds the items of the colour pickers. Each of the sixteen message colours becomes a drawn
 * swatch icon with no text, and its entry number is stored as the item's user data. One last entry
 * without an icon follows them. colorComboEntry reads that number back for an item index. Entry n
 * shows display::ColorName(n - 1), so entry 1 is the renderer's colour 0.
 */
#include "ui/ColorCombo.h"

#include "display/Renderer.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace quibra::ui {

namespace {

const QSize kSwatch(28, 14);

const char* const kColorNames[16] = {
    "Blanco",      "Negro",    "Azul oscuro", "Verde oscuro", "Rojo",     "Granate", "Morado",      "Naranja",
    "Amarillo",    "Verde lima", "Verde azulado", "Cian",      "Azul",     "Fucsia",  "Gris oscuro", "Gris",
};

QIcon swatch(const QColor& color, qreal ratio)
{
    // The swatch is drawn at the device pixel ratio so it stays sharp. At ratio 2 the pixmap is 56
    // x 28 pixels but still reports the 28 x 14 logical size.
    QPixmap pixmap(kSwatch * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x96, 0xad), 1));
    p.setBrush(color);
    // The half-pixel inset keeps the 1-pixel border on whole pixels instead of blurring it across
    // two.
    p.drawRoundedRect(QRectF(0.5, 0.5, kSwatch.width() - 1, kSwatch.height() - 1), 3, 3);
    return QIcon(pixmap);
}

}  // namespace

void fillColorCombo(QComboBox* combo, bool background)
{
    if (!combo)
        return;
    combo->clear();
    combo->setIconSize(kSwatch);
    combo->setToolTip(background ? QStringLiteral("Color de fondo/Background Color")
                                 : QStringLiteral("Color de escritura / Font color"));
    const qreal ratio = combo->devicePixelRatioF();
    // This loop adds entries 1..16 only; entry 17, the one without colour, is added after it.
    for (int entry = 1; entry < kColorComboEntries; ++entry) {
        // The colour names use CSS spellings in mixed case ("FUCHSIA").
        const QColor color = QColor::fromString(display::ColorName(entry - 1).toLower());
        combo->addItem(swatch(color, ratio), QString(), entry);
        combo->setItemData(combo->count() - 1, QString::fromUtf8(kColorNames[entry - 1]), Qt::ToolTipRole);
    }
    // This uses the overload that takes text and user data, so the last entry has no icon, empty
    // text and data 17.
    combo->addItem(QString(), kColorComboEntries);
    combo->setItemData(combo->count() - 1, QStringLiteral("Sin color"), Qt::ToolTipRole);
    combo->setCurrentIndex(-1);
}

int colorComboEntry(const QComboBox* combo, int index)
{
    // This returns 0 for a null combo or an index out of range, such as the -1 of an empty
    // selection.
    if (!combo || index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

}  // namespace quibra::ui
