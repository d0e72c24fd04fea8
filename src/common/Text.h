#pragma once
// Text helpers with 1-based positions. Out-of-range arguments never read past
// the end: they give an empty text or position 0, so a missing field simply
// yields nothing and the caller goes on.

#include <QString>

namespace quibra::text {

// Position (from 1) of the first `needle` in `haystack` at or after `start`,
// or 0 when absent. An empty needle is found at `start` (when in range).
int instr1(const QString& haystack, const QString& needle, int start = 1);
int instr1(const QString& haystack, QChar needle, int start = 1);

// Case-insensitive variant of instr1.
int instr1Ci(const QString& haystack, const QString& needle, int start = 1);

// `length` characters from position `start` (from 1); length < 0 means "to the end".
QString mid1(const QString& s, int start, int length = -1);

// First / last `n` characters; n <= 0 gives an empty text.
QString left(const QString& s, int n);
QString right(const QString& s, int n);

// Removes blanks (only U+0020) at both ends, as the classic Trim does.
QString trimSpaces(const QString& s);

// Replaces every occurrence of `what` (letter case ignored) by `with`.
QString replaceCi(const QString& s, const QString& what, const QString& with);

bool startsWith(const QString& s, const QString& prefix);
bool contains(const QString& s, const QString& needle);

}  // namespace quibra::text
