#pragma once
// The texts that tell what the user is listening to: the room announcement
// and the now-playing record handed to the desktop's now-playing channel.
// Pure functions of their arguments.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quibra::media {

// The room announcement for the current item, in the name-only form when the
// artist is empty; empty (no announcement) when the name is.
QString roomAnnouncement(const QString& name, const QString& artist);

// "Reproduciendo: " + name: the alert's text and the playing record's title.
QString playingTitle(const QString& name);

// The pieces of a now-playing record.
struct MusicInfo {
    QString artist;
    QString album;
    QString title;
    QString contentId;
    QString format;
    bool show = false;

    bool operator==(const MusicInfo&) const = default;
};

// The three records the announcer sends.
MusicInfo playingMusicInfo(const QString& name);
MusicInfo scrollingMusicInfo(const QString& marqueeText);
MusicInfo clearMusicInfo();

// The record text: "\0Music\0", the show digit, then format, artist, title,
// album and content id, each after a "\0" (backslash, digit zero: two
// characters, not a zero character), a last "\0" and one character of code 0.
QString musicRecord(const MusicInfo& info);
// The record's characters as UTF-16 little-endian, the final zero included.
QByteArray musicRecordBytes(const QString& record);
// The pieces back from a record text; nothing when it is not one. Only the
// title may hold the separator (it carries the media's name or the marquee);
// every other piece is one of ours.
std::optional<MusicInfo> readMusicRecord(const QString& record);

}  // namespace quibra::media
