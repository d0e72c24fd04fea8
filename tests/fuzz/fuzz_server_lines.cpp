// Bytes from a hostile server, in the chunks they arrive in, through line
// assembly, processCommand, dispatch, membership and the renderer.
#include "app/FrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/FakeDialogs.h"
#include "support/FakeHtmlView.h"
#include "support/FakeSecretStore.h"
#include "support/FakeSocket.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    using namespace quibra;
    test::FakeSocket socket;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeDesktop desktop;
    test::FakeSecretStore keyring;
    app::ChatSession session;
    session.options.AllowInvitations = true;
    session.options.PublicAntiflood = true;
    test::FakeHtmlView view;
    app::FrmMain frm(session, {socket, clock, dialogs, desktop, keyring}, view,
                     [] { return std::make_unique<test::FakeHtmlView>(); });
    frm.connectToLink({QStringLiteral("h"), 6667, QStringLiteral("#sala"), QStringLiteral("pepe")});
    socket.acceptConnection();
    // The first byte picks the chunk size, so every split of the stream is tried.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype chunk = size > 0 ? 1 + (data[0] % 64) : 1;
    socket.deliverInChunks(bytes, chunk);
    socket.deliver("\r\n");
    clock.advance(2000);
    return 0;
}
