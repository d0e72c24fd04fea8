#include "display/SaveView.h"

#include "platform/Dialogs.h"
#include "platform/HtmlView.h"

#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStringEncoder>

namespace quibra::display {

namespace {

const QString kTitle = QStringLiteral("Guardar");
const QString kFilter = QStringLiteral("archivos HTML (*.HTML;*.HTM)");

}  // namespace

QString withDefaultExtension(const QString& path)
{
    if (QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + QStringLiteral(".htm");
}

bool writeSavedView(const QString& path, const QString& html)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A long session's source is large; encode it a slice at a time instead of
    // holding a second full copy as UTF-8. The encoder keeps a surrogate pair
    // split between two slices intact.
    constexpr qsizetype kSlice = 1 << 20;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (qsizetype at = 0; at < html.size(); at += kSlice) {
        const QByteArray bytes = utf8.encode(QStringView(html).sliced(at, std::min(kSlice, html.size() - at)));
        if (file.write(bytes) != bytes.size())
            return false;
    }
    if (file.write("\r\n", 2) != 2)
        return false;
    return file.commit();
}

void saveView(const platform::HtmlView& view, platform::Dialogs& dialogs)
{
    // The dialog answers later; the window (and its view) may be gone by then.
    QPointer<const platform::HtmlView> target(&view);
    dialogs.saveFile(kTitle, kFilter, QString(), [target, &dialogs](const QString& chosen) {
        if (chosen.isEmpty() || !target)
            return;
        const QString path = withDefaultExtension(chosen);
        if (writeSavedView(path, target->documentHtml()))
            return;
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("No se pudo guardar el archivo.\n") + path;
        box.title = kTitle;
        box.icon = platform::BoxIcon::Critical;
        dialogs.messageBox(box);
    });
}

}  // namespace quibra::display
