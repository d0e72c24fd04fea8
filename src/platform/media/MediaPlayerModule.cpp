/*
 * Loads the media player module on first use and makes players from the one function it exports.
 * create calls load, which opens the library and resolves the factory a single time. The outcome
 * and any error text stay cached in create_ and error_. When no player comes out, create logs and
 * shows the unavailable box once per object (told_) and returns null, so callers carry on without
 * media.
 */
#include "platform/media/MediaPlayerModule.h"

#include <QCoreApplication>
#include <QDir>

namespace quibra::platform::qt {

QString MediaPlayerModule::defaultPath()
{
    // QUIBRA_MEDIA_MODULE is set by the build as a path relative to the executable's directory;
    // cleanPath folds away any ".." segments.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" QUIBRA_MEDIA_MODULE));
}

QString MediaPlayerModule::unavailableText()
{
    return QStringLiteral("El reproductor de medios no esta disponible: falta su modulo (libquibra_media_player, "
                          "con Qt Multimedia). El resto del cliente sigue funcionando.");
}

MediaPlayerModule::MediaPlayerModule(QString path, Dialogs& dialogs)
    : path_(std::move(path)), dialogs_(dialogs), library_(path_)
{
    // A symbol the program does not give fails the load here, not at the first call.
    library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

bool MediaPlayerModule::load()
{
    // Every later call answers from the first attempt, whether it succeeded or failed.
    if (tried_)
        return create_ != nullptr;
    tried_ = true;
    if (!library_.load()) {
        error_ = library_.errorString();
        return false;
    }
    create_ = reinterpret_cast<CreateMediaPlayer>(library_.resolve(kCreateMediaPlayerSymbol));
    if (!create_)
        error_ = library_.errorString();
    return create_ != nullptr;
}

std::unique_ptr<MediaPlayer> MediaPlayerModule::create()
{
    // The factory gets a null parent, so the unique_ptr alone owns the player.
    std::unique_ptr<MediaPlayer> player(load() ? create_(nullptr) : nullptr);
    if (!player && error_.isEmpty())
        error_ = QStringLiteral("%1 made no player").arg(path_);
    if (!player && !told_) {
        told_ = true;
        qWarning("quibra: the media player is not available: %s", qPrintable(error_));
        dialogs_.messageBox({unavailableText(), unavailableTitle(), BoxIcon::Warning, BoxButtons::Ok});
    }
    return player;
}

}  // namespace quibra::platform::qt
