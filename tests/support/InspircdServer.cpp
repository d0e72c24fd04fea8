#include "support/InspircdServer.h"

#include <QFile>

#include <unistd.h>

namespace quibra::test {

namespace {

const QString kConfig = QStringLiteral("inspircd.conf");
const QString kLog = QStringLiteral("inspircd.log");

QString attribute(QString value)
{
    value.replace(u'&', QStringLiteral("&amp;"));
    value.replace(u'"', QStringLiteral("&quot;"));
    return value;
}

}  // namespace

QStringList InspircdServer::prepare()
{
    const QString dir = attribute(folder());
    // Every path is absolute so nothing lands in the package's folders under
    // /var or /run. Without a <dns:server> the server would take the first
    // resolver of /etc/resolv.conf; host names are never looked up anyway.
    const QString conf =
        QStringLiteral(
            "<path configdir=\"%1\" datadir=\"%1\" logdir=\"%1\" runtimedir=\"%1\">\n"
            "<pid file=\"%1/inspircd.pid\">\n"
            "<log method=\"file\" type=\"* -USERINPUT -USEROUTPUT\" level=\"default\" target=\"%1/%2\" flush=\"1\">\n"
            "<files motd=\"%1/motd.txt\">\n"
            "<server name=\"%3\" description=\"Quibra test server\" network=\"QuibraPruebas\">\n"
            "<admin name=\"Quibra tests\" nick=\"admin\" email=\"tests@quibra.invalid\">\n"
            "<bind address=\"127.0.0.1\" port=\"%4\" type=\"clients\">\n"
            "<dns server=\"127.0.0.1\" timeout=\"1\">\n"
            "<limits maxnick=\"30\">\n"
            "<connect name=\"pruebas\" allow=\"*\" resolvehostnames=\"no\" useident=\"no\"\n"
            "         timeout=\"60\" pingfreq=\"%5\" maxchans=\"200\" localmax=\"1000\" globalmax=\"1000\"\n"
            "         maxconnwarn=\"no\" limit=\"5000\" recvq=\"1M\" softsendq=\"16M\" hardsendq=\"16M\"\n"
            "         threshold=\"1000000\" commandrate=\"1000000\" fakelag=\"no\">\n")
            .arg(dir, kLog, serverName())
            .arg(port())
            .arg(pingTimeout_);
    if (!writeFile(QStringLiteral("motd.txt"), "Bienvenido al servidor de pruebas\n") ||
        !writeFile(kConfig, conf.toUtf8()))
        return {};
    QStringList command = {QStringLiteral(QUIBRA_INSPIRCD), QStringLiteral("--config"), filePath(kConfig),
                           QStringLiteral("--nofork")};
    // It refuses to run as root unless told (the tests do in CI).
    if (::geteuid() == 0)
        command.append(QStringLiteral("--runasroot"));
    return command;
}

QString InspircdServer::log() const
{
    QString text = TestIrcServer::log();
    QFile file(filePath(kLog));
    if (file.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(file.readAll());
    return text;
}

}  // namespace quibra::test
