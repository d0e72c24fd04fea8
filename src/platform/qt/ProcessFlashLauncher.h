#pragma once
// Flash viewer windows as child processes: each "Abrir Flash" starts the
// viewer program, quibra-flash, with the caption and the movie's address as
// arguments (never through a shell). The viewers end with the client.

#include "platform/FlashViewer.h"

#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStringList>

namespace quibra::platform::qt {

class ProcessFlashLauncher final : public FlashViewerLauncher {
    Q_OBJECT
public:
    // `viewer`: the viewer program; `ruffleFolders`: where Ruffle's files may
    // be (the first that holds ruffle.js is used).
    ProcessFlashLauncher(QString viewer, QStringList ruffleFolders, QObject* parent = nullptr);
    // Ends the viewers still open.
    ~ProcessFlashLauncher() override;

    // Beside this program: quibra-flash, and Ruffle in ruffle/ (the build
    // folder) or ../share/quibra/ruffle (installed).
    static QString defaultViewer();
    static QStringList defaultRuffleFolders();

    Problem problem() const override;
    bool openViewer(const QString& caption, const QUrl& movie) override;

    // Viewer processes still running.
    int running() const;

    // The viewer's exit code when Ruffle's files are missing.
    static constexpr int kRuffleMissingExit = 3;

private:
    QString ruffleFolder() const;

    QString viewer_;
    QStringList ruffleFolders_;
    QList<QPointer<QProcess>> viewers_;
};

}  // namespace quibra::platform::qt
