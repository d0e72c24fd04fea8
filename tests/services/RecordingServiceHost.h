#pragma once
// A ServiceHost that records what the service windows send and show.

#include "services/ServiceHost.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace quibra::test {

class RecordingServiceHost : public services::ServiceHost {
public:
    irc::ConnectionState& connection() override { return state; }
    bool socketConnected() const override { return socketUp; }
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { console.append(text); }
    void SendMsg(const QString& text, const QString& nick) override
    {
        privates.append({nick, text});
        sent.append(QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :") + text);
    }
    config::UserSettings& settings() override { return userSettings; }
    void saveSettings() override { ++settingsSaves; }
    void saveView(platform::HtmlView& view) override { savedViews.append(&view); }
    platform::Dialogs& dialogs() override { return fakeDialogs; }
    platform::Clock& clock() override { return fakeClock; }

    irc::ConnectionState state;
    bool socketUp = false;
    config::UserSettings userSettings;
    FakeDialogs fakeDialogs;
    FakeClock fakeClock;

    QStringList sent;
    QStringList console;
    QList<QPair<QString, QString>> privates;  // (nick, text) given to SendMsg
    int settingsSaves = 0;
    QList<platform::HtmlView*> savedViews;
};

}  // namespace quibra::test
