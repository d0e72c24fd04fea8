#pragma once

#include "platform/HtmlView.h"

#include <QPointer>

class QTextBrowser;
class QWidget;

namespace quibra::platform::qt {

// The chat view drawn by a QTextBrowser: it renders HTML without any script
// engine, so received text can never run code.
class QtHtmlView final : public HtmlView {
    Q_OBJECT
public:
    explicit QtHtmlView(QWidget* parentWidget = nullptr);
    ~QtHtmlView() override;

    QWidget* widget() const;

    void setDocumentHtml(const QString& html) override;
    QString documentHtml() const override;
    bool execScript(const QString& statement, const QString& language) override;
    void scrollTo(int x, int y) override;

private:
    QPointer<QTextBrowser> browser_;
    QString source_;
};

}  // namespace quibra::platform::qt
