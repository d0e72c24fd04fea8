/*
 * Turns a recorded burst file into raw server input, ending each kept line with CR LF so tests get
 * bytes shaped as the server sent them.
 */
#include "support/RecordedBursts.h"

#include <QFile>

namespace quibra::test {

QByteArray recordedBurst(const char* name)
{
    QFile file(QStringLiteral(QUIBRA_BURSTS_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".irc"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray burst;
    // A trailing CR is chopped so files saved with either line ending work; the empty piece after
    // a final newline is skipped below.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        burst += line + "\r\n";
    }
    return burst;
}

QByteArray ngircdWelcome()
{
    return recordedBurst("ngircd-welcome");
}

QByteArray ngircdJoin()
{
    return recordedBurst("ngircd-join");
}

}  // namespace quibra::test
