// Bytes from a hostile server, in the chunks they arrive in, through line
// assembly, processCommand, dispatch, membership and the renderer.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"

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
    test::ClientWorld<> client;
    client.session.options.AllowInvitations = true;
    client.session.options.PublicAntiflood = true;
    client.connectTo(app::IrcLink{QStringLiteral("h"), 6667, QStringLiteral("#sala"), QStringLiteral("pepe")});
    // The first byte picks the chunk size, so every split of the stream is tried.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype chunk = size > 0 ? 1 + (data[0] % 64) : 1;
    client.socket.deliverInChunks(bytes, chunk);
    client.socket.deliver("\r\n");
    client.clock.advance(2000);
    return 0;
}
