#pragma once
// The chat view: an HTML document that grows one message at a time.

#include <QObject>
#include <QString>

namespace quibra::platform {

class HtmlView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HtmlView() override = default;

    // Replaces the whole document (the empty text clears the view).
    virtual void setDocumentHtml(const QString& html) = 0;
    // The whole source: what was set, then every appended fragment followed
    // by a line break, exactly. Kept in full even when the screen keeps less.
    virtual QString documentHtml() const = 0;
    // Runs one statement. Only "document.writeln('...');" in the language
    // "JavaRavude" is understood; anything else is refused (false) and runs nothing.
    virtual bool execScript(const QString& statement, const QString& language) = 0;
    // Draws the message appended last with the mention highlight; the source
    // keeps it as it was.
    virtual void highlightLast() = 0;
    // Scrolls so that (x, y) is at the top left, clamped to the document.
    virtual void scrollTo(int x, int y) = 0;
};

}  // namespace quibra::platform
