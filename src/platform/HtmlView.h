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

    // Replaces the whole document.
    virtual void setDocumentHtml(const QString& html) = 0;
    // The whole document source, as set and appended.
    virtual QString documentHtml() const = 0;
    // Runs one script statement in the given language; false when refused.
    virtual bool execScript(const QString& statement, const QString& language) = 0;
    virtual void scrollToBottom() = 0;
};

}  // namespace quibra::platform
