/*
 * Records every statement and, for writeln statements in the expected script language, appends the
 * decoded fragment and a newline to the document source.
 */
#include "support/FakeHtmlView.h"

#include "display/WritelnStatement.h"

namespace quibra::test {

bool FakeHtmlView::execScript(const QString& statement, const QString& language)
{
    statements.append(statement);
    // Statements in other languages are still recorded but reported as failed.
    if (language != QStringLiteral("JavaRavude"))
        return false;
    if (const auto fragment = display::decodeWritelnStatement(statement))
        source += *fragment + u'\n';
    return true;
}

}  // namespace quibra::test
