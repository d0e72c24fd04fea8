#include "platform/qt/QtHtmlView.h"

#include <QScrollBar>
#include <QTextBrowser>

namespace quibra::platform::qt {

QtHtmlView::QtHtmlView(QWidget* parentWidget) : browser_(new QTextBrowser(parentWidget))
{
    browser_->setObjectName(QStringLiteral("chatView"));
    browser_->setOpenLinks(false);
    browser_->setReadOnly(true);
}

QtHtmlView::~QtHtmlView() = default;

QWidget* QtHtmlView::widget() const
{
    return browser_;
}

void QtHtmlView::setDocumentHtml(const QString& html)
{
    source_ = html;
    if (browser_)
        browser_->setHtml(html);
}

QString QtHtmlView::documentHtml() const
{
    return source_;
}

bool QtHtmlView::execScript(const QString& /*statement*/, const QString& /*language*/)
{
    // No statement is understood yet; refusing runs nothing.
    return false;
}

void QtHtmlView::scrollTo(int x, int y)
{
    if (!browser_)
        return;
    browser_->horizontalScrollBar()->setValue(x);
    browser_->verticalScrollBar()->setValue(y);
}

}  // namespace quibra::platform::qt
