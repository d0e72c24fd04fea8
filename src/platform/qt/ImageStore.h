#pragma once
// Where the chat views get their pictures: emoticons, numbered pictures and
// the chat background. Only addresses inside the allowed folders are ever
// fetched; everything else is shown as a placeholder and never requested.

#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QUrl>

namespace quibra::platform::qt {

class ImageStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ImageStore() override = default;

    // Folders (addresses ending in "/") whose images may be fetched. The
    // client's own scheme "quibra:/emoticons/" and "quibra:/pictures/" name
    // the bundled images.
    virtual void setAllowedFolders(const QStringList& folders) = 0;
    // The picture to draw for `url` now: the image (the current frame for an
    // animation) when loaded, else a small placeholder. The first request of
    // an allowed address starts its one fetch.
    virtual QPixmap pixmap(const QUrl& url) = 0;

signals:
    // An image finished loading (or failed for good): views re-lay it out.
    void imageReady(const QUrl& url);
    // An animation moved to its next frame: views repaint it.
    void frameChanged(const QUrl& url);
};

}  // namespace quibra::platform::qt
