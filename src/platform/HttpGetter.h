#pragma once
// One HTTP(S) GET of a small document, answered once through a callback with
// the whole body or nothing. No hand-written HTTP: the Qt implementation uses
// QNetworkAccessManager.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace quibra::platform {

struct HttpAnswer {
    // The transfer ended normally and `body` is all of it.
    bool complete = false;
    // The body passed the bound given to get(): it was cut off and dropped.
    bool tooLarge = false;
    int status = 0;  // 0 when no answer came
    // The protocol version of the status line ("1.0", "1.1", "2"), or empty
    // when the platform does not say.
    QString version;
    QByteArray body;
    QString error;
};

class HttpGetter {
public:
    virtual ~HttpGetter() = default;

    // Fetches `url` (http or https only) and calls `done` once, unless
    // `context` is gone by then. A body past `maxBytes` is not kept: the
    // transfer stops and the answer says tooLarge.
    virtual void get(const QUrl& url, qint64 maxBytes, QObject* context,
                     std::function<void(const HttpAnswer&)> done) = 0;
};

}  // namespace quibra::platform
