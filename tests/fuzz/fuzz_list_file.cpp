// Any list file: reading never crashes, and entries that may be stored come
// back exactly after a write and a read.
#include "config/ListFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quibra::config;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    QStringList entries;
    readListFile(path, entries);
    QStringList storable;
    for (const QString& e : entries) {
        if (listEntryProblem(e).isEmpty())
            storable.append(e);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(formatListFile(storable));
    file.close();
    QStringList back;
    readListFile(path, back);
    if (back != storable)
        std::abort();  // what may be stored must come back whole
    return 0;
}
