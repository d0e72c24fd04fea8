#pragma once
// The one script statement a chat view runs: document.writeln('...');

#include <QString>

#include <optional>

namespace quibra::display {

// The fragment a statement appends, or nothing when the statement is not
// exactly one writeln of one string literal. Blanks may follow the closing
// "');"; anything else after it, another function, a literal that never
// ends or a malformed \x or \u escape refuses the whole statement.
std::optional<QString> decodeWritelnStatement(const QString& statement);

}  // namespace quibra::display
