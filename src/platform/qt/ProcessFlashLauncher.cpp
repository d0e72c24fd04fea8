/*
 * Starts Flash viewer windows as child processes and keeps track of them so they can be counted
 * and ended. openViewer finds the first Ruffle folder that holds ruffle.js and passes it to the
 * viewer program with the caption and the movie's address. It reports abnormal ends through
 * viewerFailed. problem() checks the same preconditions before any launch. The list of viewers
 * holds guarded pointers, so processes that have been deleted show up as null entries rather than
 * dangling ones.
 */
#include "platform/qt/ProcessFlashLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>

namespace quibra::platform::qt {

ProcessFlashLauncher::ProcessFlashLauncher(QString viewer, QStringList ruffleFolders, QObject* parent)
    : FlashViewerLauncher(parent), viewer_(std::move(viewer)), ruffleFolders_(std::move(ruffleFolders))
{
}

ProcessFlashLauncher::~ProcessFlashLauncher()
{
    // Disconnecting first keeps the finished handlers from emitting viewerFailed from a launcher
    // that is being destroyed.
    for (const QPointer<QProcess>& process : std::as_const(viewers_)) {
        if (process) {
            process->disconnect(this);
            process->terminate();
        }
    }
    // Every viewer has already been asked to stop, so they shut down together. Each one still
    // running gets up to three seconds before it is killed.
    for (const QPointer<QProcess>& process : std::as_const(viewers_)) {
        if (process && !process->waitForFinished(3000))
            process->kill();
    }
}

QString ProcessFlashLauncher::defaultViewer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quibra-flash");
}

QStringList ProcessFlashLauncher::defaultRuffleFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QStringLiteral("/ruffle"), QDir::cleanPath(here + QStringLiteral("/../share/quibra/ruffle"))};
}

QString ProcessFlashLauncher::ruffleFolder() const
{
    // Folders are tried in the given order and the first one holding ruffle.js wins. If none holds
    // it, the result is empty.
    for (const QString& folder : ruffleFolders_) {
        if (QFileInfo(folder + QStringLiteral("/ruffle.js")).isFile())
            return folder;
    }
    return {};
}

FlashViewerLauncher::Problem ProcessFlashLauncher::problem() const
{
    const QFileInfo viewer(viewer_);
    // A missing or non-executable viewer is reported before Ruffle is looked for, so it takes
    // precedence over RuffleMissing.
    if (!viewer.isFile() || !viewer.isExecutable())
        return Problem::ViewerMissing;
    if (ruffleFolder().isEmpty())
        return Problem::RuffleMissing;
    return Problem::None;
}

bool ProcessFlashLauncher::openViewer(const QString& caption, const QUrl& movie)
{
    const QString ruffle = ruffleFolder();
    if (ruffle.isEmpty())
        return false;
    auto* process = new QProcess(this);
    process->setProgram(viewer_);
    // "--" first: whatever the address, it is never read as an option.
    process->setArguments({QStringLiteral("--caption"), caption, QStringLiteral("--ruffle"), ruffle,
                           QStringLiteral("--"), movie.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A viewer window lives no longer than the client, even one that crashed.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Exit code 0 from a normal exit is silent. A normal exit with kRuffleMissingExit (3) maps to
    // RuffleMissing. A crash or any other code maps to ViewerFailed.
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        emit viewerFailed(status == QProcess::NormalExit && code == kRuffleMissingExit ? Problem::RuffleMissing
                                                                                     : Problem::ViewerFailed);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other errors, such as a crash, also end in finished, which reports them. A process that
        // never started emits no finished signal, so it is cleaned up and reported here.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit viewerFailed(Problem::ViewerMissing);
    });
    // Deleted processes leave null guarded pointers behind. Pruning them here keeps the list from
    // growing with every launch.
    viewers_.removeAll(nullptr);
    viewers_.append(process);
    process->start();
    return true;
}

int ProcessFlashLauncher::running() const
{
    int count = 0;
    for (const QPointer<QProcess>& process : viewers_) {
        if (process && process->state() != QProcess::NotRunning)
            ++count;
    }
    return count;
}

}  // namespace quibra::platform::qt
