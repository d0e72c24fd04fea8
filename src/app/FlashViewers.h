#pragma once
// "Abrir Flash": asks for a movie's address, remembers it in the settings
// (Flash=) and opens one more viewer window for it, captioned "Visor de
// Flash " and the time of day. Every use opens another window.

#include "config/UserSettings.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlashViewer.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTime>

#include <functional>

namespace quibra::app {

// The time of day as this locale writes it, seconds included and without a
// time zone (so two windows opened a few seconds apart differ).
QString timeOfDayText(const QTime& time, const QLocale& locale);

class FlashViewers : public QObject {
    Q_OBJECT
public:
    FlashViewers(platform::Dialogs& dialogs, platform::Clock& clock, config::UserSettings& settings,
                 std::function<void()> saveSettings, QLocale locale = QLocale::system(), QObject* parent = nullptr);

    // Where viewer windows come from; none means the viewer is not available.
    void setLauncher(platform::FlashViewerLauncher* launcher);

    // The media view's "Abrir Flash" (`mnuswf`).
    void mnuswf_Click();

    // Viewer windows opened so far.
    int opened() const { return opened_; }

    static const QString kPrompt;
    static const QString kPromptTitle;
    static const QString kBoxTitle;
    static const QString kRefused;
    static const QString kViewerMissing;
    static const QString kRuffleMissing;
    static const QString kViewerFailed;

private:
    void answered(const QString& answer);
    void tell(platform::FlashViewerLauncher::Problem problem);
    void box(const QString& text);

    platform::Dialogs& dialogs_;
    platform::Clock& clock_;
    config::UserSettings& settings_;
    std::function<void()> saveSettings_;
    QLocale locale_;
    QPointer<platform::FlashViewerLauncher> launcher_;
    int opened_ = 0;
};

}  // namespace quibra::app
