#pragma once
// What the benchmarks measure with: this process's resident memory and this
// thread's processor time.

#include <QByteArray>
#include <QFile>

#include <ctime>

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

// This thread's processor time in ms: what the work itself took, without the
// time the system gave to other programs meanwhile.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace quibra::bench
