#pragma once
// An IrcContext that records what the handlers asked for.

#include "irc/IrcContext.h"

#include <QStringList>

namespace quibra::test {

class RecordingContext : public irc::IrcContext {
public:
    irc::ConnectionState& connection() override { return state; }
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { shown.append(text); }
    void showRoomList() override { ++roomListShown; }

    irc::ConnectionState state;
    QStringList sent;
    QStringList shown;
    int roomListShown = 0;
};

}  // namespace quibra::test
