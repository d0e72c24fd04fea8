/*
 * Stands in for the host of the service windows and keeps a record of everything they do through
 * it. Each override either returns a public field that the test set beforehand (connection state,
 * socket flag, settings, nick lists, room box, connection-dialog nicks) or appends its arguments
 * to a public list or counter that the test reads afterwards. Dialogs and clock are the fake
 * objects held as fields. Each view comes from makeView as a FakeHtmlView, so tests can inspect
 * what a window put into it. Nothing leaves the process: send and SendMsg only store lines.
 */
#pragma once
// A ServiceHost that records what the service windows send and show.

#include "services/ServiceHost.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeHtmlView.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

namespace quibra::test {

class RecordingServiceHost : public services::ServiceHost {
public:
    irc::ConnectionState& connection() override { return state; }
    bool socketConnected() const override { return socketUp; }
    // Every line sent, whether through send or SendMsg, ends up here in call order.
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { console.append(text); }
    // Records the pair and also the PRIVMSG line it stands for, so tests that check sent also see
    // private messages.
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
    // The caller owns the view. views keeps only a raw pointer, which is valid while the caller
    // holds the view.
    std::unique_ptr<platform::HtmlView> makeView() override
    {
        auto made = std::make_unique<FakeHtmlView>();
        views.append(made.get());
        return made;
    }
    // Counts each reload and, when onReload is set, lets it fill userSettings as if they had been
    // read from a file.
    void reloadSettings() override
    {
        ++settingsReloads;
        if (onReload)
            onReload(userSettings);
    }
    void sendCommandLine(const QString& command) override { commandLines.append(command); }
    QString txtChannel() const override { return roomBox; }
    QStringList mainRoomNicks() const override { return mainNicks; }
    QStringList roomWindowNicks() const override { return windowNicks; }
    std::pair<QString, QString> conexionNicks() override { return {conexionNick, conexionAlternate}; }
    void Nuevo_Canal(const QString& room, const QString& server, quint16 port) override
    {
        newChannels.append({room, server, port});
    }

    // Tests set these before driving a window and read them afterwards to see what the window
    // changed.
    irc::ConnectionState state;
    bool socketUp = false;
    config::UserSettings userSettings;
    FakeDialogs fakeDialogs;
    FakeClock fakeClock;

    QStringList sent;
    QStringList console;
    QList<QPair<QString, QString>> privates;  // (nick, text) given to SendMsg
    int settingsSaves = 0;
    int settingsReloads = 0;
    std::function<void(config::UserSettings&)> onReload;  // what the file holds, when set
    QStringList commandLines;  // given to sendCommandLine
    QList<platform::HtmlView*> savedViews;
    QList<FakeHtmlView*> views;  // made by makeView, owned by whoever asked

    QString roomBox;
    QStringList mainNicks;
    QStringList windowNicks;
    QString conexionNick;
    QString conexionAlternate;
    struct NewChannel {
        QString room;
        QString server;
        quint16 port;
    };
    QList<NewChannel> newChannels;  // what Nuevo_Canal was given
};

}  // namespace quibra::test
