#pragma once
// The media player lives in a module of its own (libquibra_media_player.so,
// the one part of the client that links Qt Multimedia), loaded on first use:
// a chat that never plays loads no media framework, audio server client or
// codec. The module gives one C function making the player; the interface's
// code (its metaobject, signals, vtable) stays in the program, which exports
// it to the module (MediaPlayerInterface.list), so there is only one
// platform::MediaPlayer.

#include "platform/Dialogs.h"
#include "platform/MediaPlayer.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace quibra::platform::qt {

// What the module exports: a new player owned by `parent` (may be null).
using CreateMediaPlayer = MediaPlayer* (*)(QObject* parent);
inline constexpr char kCreateMediaPlayerSymbol[] = "quibra_create_media_player";

class MediaPlayerModule {
public:
    // Where the build and the installation put the module: <bin>/../lib/quibra/.
    static QString defaultPath();
    static QString unavailableText();
    static QString unavailableTitle() { return QStringLiteral("Media Player"); }

    MediaPlayerModule(QString path, Dialogs& dialogs);
    MediaPlayerModule(const MediaPlayerModule&) = delete;
    MediaPlayerModule& operator=(const MediaPlayerModule&) = delete;

    // A new player; null when the module cannot be loaded, said once in a box
    // (the module is tried once). The module is never unloaded, so players
    // may outlive this object.
    std::unique_ptr<MediaPlayer> create();

    const QString& path() const { return path_; }
    // Why the module could not be used (empty while it could).
    const QString& errorString() const { return error_; }

private:
    bool load();

    QString path_;
    Dialogs& dialogs_;
    QLibrary library_;
    CreateMediaPlayer create_ = nullptr;
    bool tried_ = false;
    bool told_ = false;
    QString error_;
};

}  // namespace quibra::platform::qt
