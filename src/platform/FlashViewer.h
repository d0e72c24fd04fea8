#pragma once
// Flash viewer windows: each is a program of its own (the web engine that
// plays the movie stays out of the client), started on demand.

#include <QObject>
#include <QString>
#include <QUrl>

namespace quibra::platform {

// Whether `text` names a movie the viewer may open: an absolute local path,
// a file: address, or an http/https address with a host. Nothing else (no
// script, data or other scheme). `out` (when given) receives the address,
// local files as file: addresses.
bool isFlashMovieAddress(const QString& text, QUrl* out = nullptr);

class FlashViewerLauncher : public QObject {
    Q_OBJECT
public:
    enum class Problem { None, ViewerMissing, RuffleMissing, ViewerFailed };
    Q_ENUM(Problem)

    using QObject::QObject;
    ~FlashViewerLauncher() override = default;

    // What stops a viewer from opening here (None when nothing does).
    virtual Problem problem() const = 0;
    // Opens one more viewer window with this caption, playing `movie`
    // (an address isFlashMovieAddress accepted). False when it cannot start.
    virtual bool openViewer(const QString& caption, const QUrl& movie) = 0;

signals:
    // A viewer that started could not show its movie after all.
    void viewerFailed(quibra::platform::FlashViewerLauncher::Problem problem);
};

}  // namespace quibra::platform
