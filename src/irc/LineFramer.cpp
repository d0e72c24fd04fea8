/*
 * Cuts a byte stream into lines: feed keeps the unfinished tail in partial_ between calls, copied
 * without carriage returns. Once partial_ passes maxLine_ it is freed, and discarding_ skips the
 * rest of that line up to its line feed, counting one overflow; reset clears both.
 */
#include "irc/LineFramer.h"

#include <cstring>

namespace quibra::irc {

namespace {
void appendWithoutCr(QByteArray& to, const char* from, qsizetype n)
{
    const char* end = from + n;
    while (from < end) {
        const void* cr = std::memchr(from, '\r', std::size_t(end - from));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        to.append(from, stop - from);
        from = cr ? stop + 1 : end;
    }
}
}  // namespace

void LineFramer::feed(QByteArrayView bytes, Result& out)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const void* lf = std::memchr(p, '\n', std::size_t(end - p));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        if (!discarding_)
            appendWithoutCr(partial_, p, stop - p);
        // Checked after each piece, so a line of exactly maxLine_ bytes (carriage returns not
        // counted) is kept, and one byte more overflows.
        if (!discarding_ && partial_.size() > maxLine_) {
            partial_.clear();
            partial_.squeeze();
            discarding_ = true;
            ++out.overflows;
        }
        if (!lf)
            break;
        if (discarding_) {
            discarding_ = false;
        } else {
            out.lines.append(partial_);
            partial_.clear();
        }
        p = stop + 1;
    }
}

void LineFramer::reset()
{
    partial_.clear();
    discarding_ = false;
}

}  // namespace quibra::irc
