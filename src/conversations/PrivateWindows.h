#pragma once
// The table of private windows (the slot rules are WindowTable's): the user
// opens them, and received private messages find theirs or open one.

#include "conversations/FrmPrivado.h"
#include "conversations/PrivateHost.h"
#include "conversations/WindowTable.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quibra::conversations {

class PrivateWindows : public QObject, public WindowTable<FrmPrivado> {
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<platform::HtmlView>()>;

    PrivateWindows(PrivateHost& host, ViewFactory makeView, QObject* parent = nullptr);

    // The first open window of `nick` (exact spelling), or nullptr.
    FrmPrivado* find(const QString& nick) const { return findByCaption(FrmPrivado::captionPrefix() + nick); }

    // Brings up the window of `nick`, opening one when it has none; an empty
    // nick does nothing (nullptr).
    FrmPrivado* Abre_Privado(const QString& nick);
    // A received private message: into the window of `nick`, or into a
    // new window that is then announced and shown. Texts holding protocol
    // words ("PING", "PRIVMSG", "JOIN", "QUIT") are shown whole like any other.
    // Past kMaxOpenWindows a new sender gets no window: false, and the caller
    // shows the message elsewhere.
    bool MsgPrvComming(const QString& nick, const QString& text);

signals:
    // A window opened: the UI gives it a widget window (shown when the window asks).
    void opened(quibra::conversations::FrmPrivado* window);

private:
    FrmPrivado* open(const QString& nick);

    PrivateHost& host_;
    ViewFactory makeView_;
};

}  // namespace quibra::conversations
