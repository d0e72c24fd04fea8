#pragma once
// Bytes in, complete lines out. A line feed ends a line; carriage returns are
// dropped wherever they occur. A line that never ends is bounded: once the
// partial line passes the limit it is thrown away up to its line feed.

#include <QByteArray>
#include <QList>

namespace quibra::irc {

class LineFramer {
public:
    static constexpr qsizetype kDefaultMaxLine = 64 * 1024;

    explicit LineFramer(qsizetype maxLine = kDefaultMaxLine) : maxLine_(maxLine) {}

    struct Result {
        QList<QByteArray> lines;
        int overflows = 0;  // partial lines dropped for being too long
    };

    // Appends the complete lines found in `bytes` to `out`.
    void feed(QByteArrayView bytes, Result& out);
    // Forgets the partial line (a new connection starts clean).
    void reset();

    const QByteArray& pending() const { return partial_; }

private:
    QByteArray partial_;
    qsizetype maxLine_;
    bool discarding_ = false;
};

}  // namespace quibra::irc
