#pragma once
// The emoticon and picture codes users type, in the order they are replaced.

#include <QString>
#include <QStringList>

namespace quibra::display {

// Emoticon codes 00..43; the image of code i is base + two-digit i + ".gif".
const QStringList& emoticonCodes();

// Picture codes for pictures 1..65 ("//00" .. "//64"), in replacement order.
const QStringList& pictureCodes();

}  // namespace quibra::display
