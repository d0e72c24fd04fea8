#pragma once
// The image store the chat views use: fetches each allowed address once,
// asynchronously, keeps the result in memory and on disk, and animates GIFs.

#include "platform/qt/ImageStore.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <optional>

class QMovie;
class QNetworkAccessManager;
class QNetworkReply;

namespace quibra::platform::qt {

class NetworkImageStore final : public ImageStore {
    Q_OBJECT
public:
    // Bounds on one image; hitting one makes it fail and keep its placeholder.
    static constexpr qint64 kMaxImageBytes = 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 10'000;
    // Distinct addresses tracked per run; later ones stay placeholders.
    static constexpr int kMaxEntries = 1024;
    // Heights of the bundled SVG images in a chat line (logical pixels).
    static constexpr int kEmoticonHeight = 22;
    static constexpr int kPictureHeight = 48;

    // `cacheFolder` holds the disk cache; empty means the user's cache folder
    // plus "/images". Allowed at start: the bundled folders only.
    explicit NetworkImageStore(const QString& cacheFolder = {}, QObject* parent = nullptr);
    ~NetworkImageStore() override;

    void setAllowedFolders(const QStringList& folders) override;
    QPixmap pixmap(const QUrl& url) override;

    // Whole time one fetch may take, redirects included.
    void setTimeout(int milliseconds);
    // What is drawn until an image arrives, or instead of one that failed.
    QPixmap placeholder() const;

private:
    struct Folder {
        QString scheme;
        QString host;
        int port = -1;
        QString path;  // decoded, ends with "/"
    };
    enum class State { Loading, Ready, Failed };
    struct Entry {
        State state = State::Loading;
        QPixmap pixmap;
        QPointer<QMovie> movie;
        QPointer<QNetworkReply> reply;
        QByteArray received;  // body so far, while fetching
        QList<QUrl> askedAs;  // the addresses views used, for the signals
    };

    std::optional<QUrl> admit(const QUrl& url) const;
    void start(const QUrl& key);
    void fetchBundled(const QUrl& key);
    void fetchNetwork(const QUrl& key);
    void onFinished(const QUrl& key, QNetworkReply* reply);
    void keepOnDisk(QNetworkReply* reply);
    void finish(const QUrl& key, const QByteArray& data, int svgHeight);
    void fail(const QUrl& key);
    void announceReady(const QUrl& key);
    void announceFrame(const QUrl& key);
    QNetworkAccessManager* network();

    QString cacheFolder_;
    QNetworkAccessManager* network_ = nullptr;
    QList<Folder> folders_;
    QHash<QUrl, Entry> entries_;
    int timeoutMs_ = kDefaultTimeoutMs;
    mutable QPixmap placeholder_;
    bool warnedFull_ = false;
};

}  // namespace quibra::platform::qt
