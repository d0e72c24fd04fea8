#pragma once
// The promotion notice: asked once, a while after the splash was closed
// early, from the address in the settings file ("Publicidad=", no value in
// the shipped files: without it nothing is asked). The notice is a small text
// with three tagged fields; a complete answer with status 200 shows it in an alert.

#include "platform/Clock.h"
#include "platform/HttpGetter.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quibra::app {

struct PromotionNotice {
    QString heading;  // <promo>...</promo>
    QString message;  // <msg>...</msg>
    QString address;  // <url>...</url>, kept only when it opens as http or https
    bool operator==(const PromotionNotice&) const = default;
};

// The notice in `body`, or nothing: a field whose opening tag is absent stays
// empty, an opening tag without its closing tag or with nothing between
// stops it all, and an empty heading shows nothing. The fields are plain text.
std::optional<PromotionNotice> Verificacion(const QString& body);

// Where the notice is asked, from the setting: a bare host (with an optional
// ":port") means http on port 80 and the notice's usual path; an http or
// https address is taken as it is (the usual path when it names none).
// Empty for an empty setting or any other kind of address.
QUrl promotionAddress(const QString& setting);

class Promotion : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelaySeconds = 20;
    // The whole notice must fit in this; a longer answer shows nothing.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024;
    static QString noticePath() { return QStringLiteral("/ClientePictures/PublicidadIRC.txt"); }

    struct Actions {
        // The setting with the notice's address, read when the time comes.
        std::function<QString()> address;
        std::function<void(const PromotionNotice&)> show;
    };

    Promotion(platform::Clock& clock, Actions actions, QObject* parent = nullptr);

    // Without a getter nothing is ever asked.
    void setGetter(platform::HttpGetter* getter) { getter_ = getter; }

    // The splash was closed early: waits `seconds`, then asks once. Later
    // calls do nothing: there is at most one request per run.
    void Actualizaciones(int seconds = kDelaySeconds);
    // Whether the request went out.
    bool asked() const { return asked_; }

signals:
    // The answer came and was judged (`shown`: an alert was asked for).
    void settled(bool shown);

private:
    void ask();
    void answered(const platform::HttpAnswer& answer);

    platform::Clock& clock_;
    Actions actions_;
    platform::HttpGetter* getter_ = nullptr;
    bool scheduled_ = false;
    bool asked_ = false;
};

}  // namespace quibra::app
