/*
 * Builds the room announcement, the alert title and the now-playing records, and reads a record
 * back. musicRecord joins the pieces in the order show, format, artist, title, album, content id,
 * which is not the struct's field order. readMusicRecord undoes that order, and musicRecordBytes
 * turns the text into bytes.
 */
#include "media/NowPlayingTexts.h"

#include <QStringList>

namespace quibra::media {

namespace {

const QChar kColor(u'\x03');
const QString kSeparator = QStringLiteral("\\0");
const QString kRecordHead = QStringLiteral("\\0Music\\0");
const QString kFormat = QStringLiteral("{0} - {1}");

}  // namespace

QString roomAnnouncement(const QString& name, const QString& artist)
{
    if (name.isEmpty())
        return {};
    const QString head = kColor + QStringLiteral("12 Media Player Reproduciendo -<| ") + kColor;
    // The name-only form has a blank after "04" before the name; the form with an artist has none.
    if (artist.isEmpty())
        return head + QStringLiteral("04 ") + name + QStringLiteral(" ") + kColor + QStringLiteral("12|>-");
    return head + QStringLiteral("04") + name + QStringLiteral(" ") + kColor + QStringLiteral("12|>- -<| ") + kColor +
           QStringLiteral("04") + artist + kColor + QStringLiteral("12 |>-");
}

QString playingTitle(const QString& name)
{
    return QStringLiteral("Reproduciendo: ") + name;
}

MusicInfo playingMusicInfo(const QString& name)
{
    return {QStringLiteral("Quibra-Media Player : "), QStringLiteral("Debut"), playingTitle(name), {}, kFormat, true};
}

MusicInfo scrollingMusicInfo(const QString& marqueeText)
{
    return {QStringLiteral("Zuv-Quibra-Media Player :"), QStringLiteral("Debut"),
            QStringLiteral("[ ") + marqueeText + QStringLiteral(" ]"), {}, kFormat, true};
}

MusicInfo clearMusicInfo()
{
    return {{}, {}, {}, {}, kFormat, false};
}

QString musicRecord(const MusicInfo& info)
{
    // Example: show true, format "{0} - {1}", artist "A", the rest empty gives "\0Music\01\0{0} -
    // {1}\0A\0\0\0\0" followed by one zero character.
    return kRecordHead + (info.show ? QStringLiteral("1") : QStringLiteral("0")) + kSeparator + info.format +
           kSeparator + info.artist + kSeparator + info.title + kSeparator + info.album + kSeparator + info.contentId +
           kSeparator + QChar(u'\0');
}

QByteArray musicRecordBytes(const QString& record)
{
    QByteArray bytes;
    bytes.reserve(record.size() * 2);
    for (const QChar c : record) {
        // Low byte first, then high byte: two bytes per character, the final zero included.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

std::optional<MusicInfo> readMusicRecord(const QString& record)
{
    const QString tail = kSeparator + QChar(u'\0');
    // The size check catches texts where head and tail overlap, such as "\0Music\0" plus a zero
    // character: 9 characters, under the 11 that head and tail need.
    if (!record.startsWith(kRecordHead) || !record.endsWith(tail) ||
        record.size() < kRecordHead.size() + tail.size())
        return std::nullopt;
    const QStringList pieces =
        record.mid(kRecordHead.size(), record.size() - kRecordHead.size() - tail.size()).split(kSeparator);
    // Show digit, format, artist, title (perhaps in several pieces), album, content id.
    if (pieces.size() < 6)
        return std::nullopt;
    MusicInfo info;
    info.show = pieces[0].toInt() != 0;
    info.format = pieces[1];
    info.artist = pieces[2];
    // The title takes every piece between the artist and the last two, joined again. Example: 7
    // pieces gives mid(3, 2), pieces 3 and 4.
    info.title = pieces.mid(3, pieces.size() - 5).join(kSeparator);
    info.album = pieces[pieces.size() - 2];
    info.contentId = pieces.last();
    return info;
}

}  // namespace quibra::media
