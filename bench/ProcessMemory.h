#pragma once
// This process's resident memory, for the benchmarks' growth figures.

#include <QByteArray>
#include <QFile>

namespace quibra::bench {

// VmRSS in kB; 0 when /proc cannot be read.
inline long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

}  // namespace quibra::bench
