/*
 * Finds the settings folder, preferring the QUIBRA_FILES environment variable over Files beside
 * the executable.
 */
#include "common/FilesFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace quibra {

QString filesFolder()
{
    const QString fromEnv = qEnvironmentVariable("QUIBRA_FILES");
    // A relative value is resolved against the current directory.
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Files"));
}

QString filesPath(const QString& fileName)
{
    return QDir(filesFolder()).filePath(fileName);
}

}  // namespace quibra
