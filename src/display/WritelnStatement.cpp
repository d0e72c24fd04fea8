#include "display/WritelnStatement.h"

namespace quibra::display {

std::optional<QString> decodeWritelnStatement(const QString& /*statement*/)
{
    return std::nullopt;
}

}  // namespace quibra::display
