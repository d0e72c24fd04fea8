#pragma once
// What a drawn chat document shows that no writer asked for. Header only:
// for the widget tests, which link Qt GUI.

#include "common/OneLine.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace quibra::test {

// The one link a view makes of received text: a web address written in the
// text, opening that very address.
inline bool linkToItself(const QTextCharFormat& f, const QString& shown)
{
    const QString href = f.anchorHref();
    return f.anchorNames().isEmpty() &&
           (href.startsWith(QStringLiteral("http://")) || href.startsWith(QStringLiteral("https://"))) &&
           QUrl(href).toDisplayString().contains(shown, Qt::CaseInsensitive);
}

// Every departure of `doc` from what the renderer means at font size
// `fontSize`: a tooltip, a link or anchor, a font size of its own, a
// character that starts a line or reorders one (a writer's <br> is a line
// separator: `lineBreaksAsked`), an image larger than 512 x 512 in its
// format. Empty when there is none.
inline QStringList unaskedFormatting(const QTextDocument& doc, int fontSize = 4, bool lineBreaksAsked = false)
{
    QStringList problems;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QChar c : b.text()) {
            if (text::breaksOrReorders(c.unicode()) && !(lineBreaksAsked && c == QChar::LineSeparator))
                problems.append(QStringLiteral("block %1 holds U+%2").arg(b.blockNumber()).arg(c.unicode(), 4, 16));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString where = QStringLiteral("block %1 \"%2\": ").arg(b.blockNumber()).arg(it.fragment().text().left(40));
            if (f.hasProperty(QTextFormat::TextToolTip))
                problems.append(where + QStringLiteral("tooltip ") + f.toolTip());
            if ((f.isAnchor() || !f.anchorHref().isEmpty() || !f.anchorNames().isEmpty()) &&
                !linkToItself(f, it.fragment().text()))
                problems.append(where + QStringLiteral("anchor ") + f.anchorHref());
            if (f.hasProperty(QTextFormat::FontPixelSize) || f.hasProperty(QTextFormat::FontPointSize))
                problems.append(where + QStringLiteral("font size"));
            if (f.hasProperty(QTextFormat::FontSizeAdjustment) &&
                f.intProperty(QTextFormat::FontSizeAdjustment) != fontSize - 3)
                problems.append(where + QStringLiteral("font size %1").arg(f.intProperty(QTextFormat::FontSizeAdjustment) + 3));
            if (f.isImageFormat() && (f.toImageFormat().width() > 512 || f.toImageFormat().height() > 512))
                problems.append(where + QStringLiteral("image size"));
        }
    }
    return problems;
}

}  // namespace quibra::test
