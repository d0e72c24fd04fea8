// quibra-flash: one Flash viewer window, started by the client's
// "Abrir Flash". A program of its own, so the web engine it needs is never
// loaded into the client, and every use opens one more window.
//
//   quibra-flash --caption TEXT [--ruffle FOLDER] -- ADDRESS
//
// ADDRESS is a file: address or an http/https address. Exit codes: 0 when
// the user closes the window, 2 for a wrong command line or address, 3 when
// Ruffle's files are not in FOLDER, 4 when the page cannot be served.

#include "flash/FlashWindow.h"
#include "platform/FlashViewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    quibra::flash::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibra"));
    QApplication::setOrganizationName(QStringLiteral("Quibra"));

    QCommandLineParser parser;
    const QCommandLineOption caption(QStringLiteral("caption"), QStringLiteral("Window caption."),
                                     QStringLiteral("text"), QStringLiteral("Quibra Flash Reproductor"));
    const QCommandLineOption ruffle(QStringLiteral("ruffle"), QStringLiteral("Folder holding ruffle.js."),
                                    QStringLiteral("folder"));
    parser.addOption(caption);
    parser.addOption(ruffle);
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("The movie: a local file or an http/https address."));
    parser.addHelpOption();
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "quibra-flash: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList positional = parser.positionalArguments();
    QUrl movie;
    if (positional.size() != 1 || !quibra::platform::isFlashMovieAddress(positional.first(), &movie)) {
        std::fprintf(stderr, "quibra-flash: give one local file or http/https address\n");
        return 2;
    }
    const QString ruffleFolder = parser.isSet(ruffle) ? parser.value(ruffle)
                                                      : QApplication::applicationDirPath() + QStringLiteral("/ruffle");
    if (!QFileInfo(ruffleFolder + QStringLiteral("/ruffle.js")).isFile()) {
        std::fprintf(stderr, "quibra-flash: Ruffle not found in %s\n", qPrintable(ruffleFolder));
        return 3;
    }

    quibra::flash::FlashWindow window(parser.value(caption), ruffleFolder, movie);
    if (!window.serving()) {
        std::fprintf(stderr, "quibra-flash: no loopback port for the page\n");
        return 4;
    }
    window.show();
    return QApplication::exec();
}
