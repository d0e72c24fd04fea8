#pragma once
// The wired client for tests: the main window's logic with its socket, clock,
// dialogs, desktop, keyring, session and chat views. This is the one place in
// the tests that builds FrmMain; fixtures inherit it (or hold one) and talk to
// it the way a user and a server would.
//
// Unit tests take the defaults: a FakeSocket and a FakeClock the test drives.
// Integration tests name the real socket and clock (see LiveClientWorld.h);
// ViewT is the kind of every chat view, the main one and those of the room and
// private windows.

#include "app/FrmMain.h"
#include "app/IrcLink.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/FakeDialogs.h"
#include "support/FakeHtmlView.h"
#include "support/FakeSecretStore.h"
#include "support/FakeSocket.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <type_traits>

namespace quibra::test {

template <class SocketT = FakeSocket, class ClockT = FakeClock, class ViewT = FakeHtmlView>
struct ClientWorld {
    static constexpr bool kFakeSocket = std::is_same_v<SocketT, FakeSocket>;
    static constexpr bool kFakeClock = std::is_same_v<ClockT, FakeClock>;

    SocketT socket;
    ClockT clock;
    FakeDialogs dialogs;  // script answers in dialogs.boxAnswers / inputAnswers
    FakeDesktop desktop;
    FakeSecretStore keyring;
    app::ChatSession session;
    ViewT view;  // the main room's view
    app::FrmMain frm{session, services(), view, viewFactory()};

    ClientWorld() = default;
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    // Opens an irc:// link as the program does; a fake server accepts at once.
    void connectTo(const QString& link)
    {
        const std::optional<app::IrcLink> parsed = app::parseIrcLink(link);
        if (!parsed)
            qFatal("not an irc link: %s", qPrintable(link));
        connectTo(*parsed);
    }
    void connectTo(const app::IrcLink& link)
    {
        frm.connectToLink(link);
        if constexpr (kFakeSocket)
            socket.acceptConnection();
    }

    // Lines from the server, in one chunk; the last one gets its line end if it has none.
    void receive(const QString& lines)
        requires kFakeSocket
    {
        QByteArray bytes = lines.toUtf8();
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += "\r\n";
        socket.deliver(bytes);
    }

    // Everything sent so far, once the pacing of outgoing lines let it all out.
    QStringList sent()
        requires(kFakeSocket && kFakeClock)
    {
        clock.advance(600000);
        return socket.sentLines();
    }

    // The main room's view (its kept source) and the status console.
    bool viewHas(const QString& needle) const { return view.documentHtml().contains(needle); }
    bool consoleHas(const QString& needle) const { return frm.status().anyLineContains(needle); }
    // The nicks of the main room's user list, in its order.
    QStringList mainNicks() { return frm.mainRoom().list().nicks(); }

    // The program started anew over the same session, dialogs, keyring and
    // main view: a fresh socket and main window, which read their files again.
    void restart()
    {
        std::destroy_at(&frm);
        std::destroy_at(&socket);
        std::construct_at(&socket);
        std::construct_at(&frm, session, services(), view, viewFactory());
    }

private:
    app::Services services() { return {socket, clock, dialogs, desktop, keyring}; }
    static conversations::RoomWindows::ViewFactory viewFactory()
    {
        return [] { return std::make_unique<ViewT>(); };
    }
};

}  // namespace quibra::test
