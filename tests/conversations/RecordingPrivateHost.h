#pragma once
// A PrivateHost that records what private windows and the answering machine
// asked of the client.

#include "conversations/PrivateHost.h"
#include "support/FakeClock.h"

#include <QList>
#include <QTemporaryDir>
#include <QStringList>

namespace quibra::test {

class RecordingPrivateHost : public conversations::PrivateHost {
public:
    struct Alert {
        QString body, title, link;
    };

    irc::ConnectionState& connection() override { return state; }
    irc::OptionSwitches& options() override { return opts; }
    // Records the line the main window would send (blank texts send nothing).
    void SendMsg(const QString& Nuevopvd, const QString& Whoto) override
    {
        sendMsgs.append({Nuevopvd, Whoto});
        if (!Nuevopvd.trimmed().isEmpty() && !Whoto.trimmed().isEmpty())
            sent.append(QStringLiteral("PRIVMSG ") + Whoto.trimmed() + QStringLiteral(" : ") + Nuevopvd.trimmed());
    }
    void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place) override
    {
        commands.append({line.word, line.args, place.here});
    }
    void ShowAlert(const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone = {}) override
    {
        alerts.append({body, title, link});
        pendingAlertDone = std::move(onDone);
        if (finishAlertsAtOnce && pendingAlertDone)
            std::exchange(pendingAlertDone, {})();
    }
    // Alerts end at once unless a test wants to end them itself.
    bool finishAlertsAtOnce = true;
    std::function<void()> pendingAlertDone;
    void saveView(platform::HtmlView& view) override { savedViews.append(&view); }
    compose::MainComposer& composer() override { return mainComposer; }
    config::UserSettings& settings() override { return userSettings; }
    void saveSettings() override { ++saves; }
    QString emoticonBaseUrl() const override { return QStringLiteral("emo/"); }
    QString pictureBaseUrl() const override { return QStringLiteral("pic/"); }
    platform::Clock& clock() override { return fakeClock; }
    conversations::ChatTranscript& transcript() override { return chatTranscript; }

    irc::ConnectionState state;
    irc::OptionSwitches opts;
    FakeClock fakeClock;
    compose::MainComposer mainComposer{fakeClock};
    config::UserSettings userSettings;
    // The logs (when a test turns them on) go to a folder of the test's own.
    QTemporaryDir logDir;
    conversations::ChatTranscript chatTranscript{fakeClock, opts, logDir.path()};

    QList<std::pair<QString, QString>> sendMsgs;  // (Nuevopvd, Whoto) as asked
    QStringList sent;                             // the lines that would go out
    QList<Alert> alerts;
    struct Command {
        QString word, args, here;
    };
    QList<Command> commands;
    QList<platform::HtmlView*> savedViews;
    int saves = 0;
};

}  // namespace quibra::test
