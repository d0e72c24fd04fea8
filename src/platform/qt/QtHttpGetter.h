#pragma once
// HttpGetter on QNetworkAccessManager: the body is gathered until the
// transfer ends (never judged on its first block) and bounded while it comes.

#include "platform/HttpGetter.h"

class QNetworkAccessManager;

namespace quibra::platform::qt {

class QtHttpGetter final : public QObject, public HttpGetter {
    Q_OBJECT
public:
    // A transfer that takes longer than this is given up.
    static constexpr int kTimeoutMs = 30000;

    explicit QtHttpGetter(QObject* parent = nullptr);
    ~QtHttpGetter() override;

    void get(const QUrl& url, qint64 maxBytes, QObject* context,
             std::function<void(const HttpAnswer&)> done) override;

private:
    QNetworkAccessManager* network_ = nullptr;
};

}  // namespace quibra::platform::qt
