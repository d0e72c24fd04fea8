#pragma once
// The table of private windows. Slot 0 never holds a conversation; every
// opened window takes a new slot at the end, and slots are never removed or
// reused. A closed window leaves its slot empty and matches nothing any more.

#include "conversations/FrmPrivado.h"
#include "conversations/PrivateHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace quibra::conversations {

class PrivateWindows : public QObject {
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<platform::HtmlView>()>;

    PrivateWindows(PrivateHost& host, ViewFactory makeView, QObject* parent = nullptr);

    // Windows received messages may have open at once: a flood of messages
    // from thousands of nicks must not open thousands of windows.
    static constexpr int kMaxOpenWindows = 100;

    // Number of slots, slot 0 included.
    int slotCount() const { return int(slots_.size()); }
    int openCount() const;
    // The open window in `slot`, or nullptr (slot 0, closed windows, out of range).
    FrmPrivado* at(int slot) const;
    // The first open window whose caption is exactly `caption`, or nullptr.
    FrmPrivado* findByCaption(const QString& caption) const;
    // The first open window of `nick` (exact spelling), or nullptr.
    FrmPrivado* find(const QString& nick) const { return findByCaption(FrmPrivado::captionPrefix() + nick); }

    // Brings up the window of `Whoto`, opening one when it has none; an empty
    // nick does nothing (nullptr).
    FrmPrivado* Abre_Privado(const QString& Whoto);
    // A received private message: into the window of `Mensajero`, or into a
    // new window that is then announced and shown. Texts holding protocol
    // words ("PING", "PRIVMSG", "JOIN", "QUIT") are shown whole like any other.
    // Past kMaxOpenWindows a new sender gets no window: false, and the caller
    // shows the message elsewhere.
    bool MsgPrvComming(const QString& Mensajero, const QString& iMensaje);

signals:
    // A window opened: the UI gives it a widget window (shown when the window asks).
    void opened(quibra::conversations::FrmPrivado* window);

private:
    FrmPrivado* open(const QString& nick);
    void onClosed(int slot);

    PrivateHost& host_;
    ViewFactory makeView_;
    std::vector<QPointer<FrmPrivado>> slots_;
};

}  // namespace quibra::conversations
