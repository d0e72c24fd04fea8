#pragma once
// A chat view that records the statements it was asked to run.

#include "platform/HtmlView.h"

#include <QStringList>

namespace quibra::test {

class FakeHtmlView final : public platform::HtmlView {
    Q_OBJECT
public:
    void setDocumentHtml(const QString& html) override
    {
        source = html;
        ++sets;
    }
    QString documentHtml() const override { return source; }
    bool execScript(const QString& statement, const QString& language) override;
    void highlightLast() override { highlighted.append(statements.size() - 1); }
    void scrollTo(int x, int y) override
    {
        lastScroll = {x, y};
        ++scrolls;
    }

    QStringList statements;  // every statement run, in order
    QList<qsizetype> highlighted;  // the statements drawn with the mention highlight, by number
    QString source;
    int sets = 0;
    int scrolls = 0;
    std::pair<int, int> lastScroll{-1, -1};
};

}  // namespace quibra::test
