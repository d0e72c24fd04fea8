/*
 * Turns received text into one-line plain strings for cells and labels, and escapes it inside a
 * pre-wrap paragraph when a tooltip would otherwise read it as markup.
 */
#include "ui/PlainText.h"

#include "common/OneLine.h"

#include <QTextDocument>

namespace quibra::ui {

QString shownPlain(const QString& text)
{
    return text::oneLine(text);
}

QString plainToolTip(const QString& text)
{
    const QString shown = text::oneLine(text);
    if (!Qt::mightBeRichText(shown))
        return shown;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace quibra::ui
