// What the announcer says when the player starts: the room announcement and
// the now-playing record byte for byte, where `Donde` sends it, and that one
// start of a track makes one announcement.
#include "irc/OptionSwitches.h"
#include "media/NowPlayingAnnouncer.h"
#include "media/NowPlayingTexts.h"
#include "platform/NowPlayingPublisher.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using namespace quibra::media;

namespace {

// C is the single control character that opens each colour run. kHead is the opening that every
// non-empty announcement starts with, so the cases below only spell out what follows it.
const QString C = QStringLiteral("\x03");
const QString kHead = C + QStringLiteral("12 Media Player Reproduciendo -<| ") + C;

// The announcement is compared as one whole string. An empty item gives an empty string whatever
// the artist is, but a name made of blanks still gets the full form. With one blank as the name,
// the name-only form puts a blank, the name and a blank after 04, which is why three blanks follow
// it.
TEST(RoomAnnouncement, BothFormsByteForByte)
{
    struct Case {
        const char* name;
        QString item;
        QString artist;
        QString expected;
    };
    const Case cases[] = {
        {"name only: a blank after 04", QStringLiteral("Tema"), {},
         kHead + QStringLiteral("04 Tema ") + C + QStringLiteral("12|>-")},
        {"name and artist: no blank after either 04", QStringLiteral("Tema"), QStringLiteral("Grupo"),
         kHead + QStringLiteral("04Tema ") + C + QStringLiteral("12|>- -<| ") + C + QStringLiteral("04Grupo") + C +
             QStringLiteral("12 |>-")},
        {"no name: nothing", {}, {}, {}},
        {"an artist without a name: nothing", {}, QStringLiteral("Grupo"), {}},
        {"a name of blanks is still a name", QStringLiteral(" "), {},
         kHead + QStringLiteral("04   ") + C + QStringLiteral("12|>-")},
    };
    // SCOPED_TRACE tags any failure with the case's name, since every case runs inside the same
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roomAnnouncement(c.item, c.artist), c.expected);
    }
}

// The clear record has the flag digit 0, and every piece after the format is empty.
TEST(MusicRecord, TheClearRecordIs32CharactersAnd64Bytes)
{
    const QString record = musicRecord(clearMusicInfo());
    EXPECT_EQ(record, QStringLiteral("\\0Music\\00\\0{0} - {1}\\0\\0\\0\\0\\0") + QChar(u'\0'));
    // The sum counts the pieces: 9 for the leading separator, Music and the next separator; 1 for
    // the flag digit; 2 for a separator; 9 for the format; 10 for five empty-field separators; and
    // 1 for the trailing zero character. That makes 32 characters, and at two bytes each the 64
    // checked next.
    EXPECT_EQ(record.size(), 9 + 1 + 2 + 9 + 10 + 1);
    const QByteArray bytes = musicRecordBytes(record);
    EXPECT_EQ(bytes.size(), 64);
    // UTF-16 little-endian: the leading backslash, then the final zero character.
    EXPECT_EQ(bytes.left(4), QByteArray("\\\0" "0\0", 4));
    // The last two characters are the digit 0 of the final separator and the zero character, so
    // the bytes are the digit, a zero high byte, and then two zero bytes.
    EXPECT_EQ(bytes.right(4), QByteArray("0\0\0\0", 4));
}

// Each record must match exactly, take two bytes per character, and read back to the MusicInfo it
// was built from.
TEST(MusicRecord, PlayingAndScrollingRecords)
{
    struct Case {
        const char* name;
        MusicInfo info;
        QString expected;
    };
    // Every record ends with a separator followed by one zero character, as the clear record above
    // also does.
    const QString end = QStringLiteral("\\0") + QChar(u'\0');
    // The scrolling case wraps the text as "[ " + text + " ]", which gives two blanks before the
    // leading dots. The last case shows the fifth member written first, then the first, third,
    // second and fourth, with the flag true giving the digit 1.
    const Case cases[] = {
        {"playing", playingMusicInfo(QStringLiteral("Tema")),
         QStringLiteral("\\0Music\\01\\0{0} - {1}\\0Quibra-Media Player : \\0Reproduciendo: Tema\\0Debut\\0") + end},
        {"playing with no name", playingMusicInfo({}),
         QStringLiteral("\\0Music\\01\\0{0} - {1}\\0Quibra-Media Player : \\0Reproduciendo: \\0Debut\\0") + end},
        {"scrolling title", scrollingMusicInfo(QStringLiteral(" ... Tema ... Grupo")),
         QStringLiteral("\\0Music\\01\\0{0} - {1}\\0Zuv-Quibra-Media Player :\\0[  ... Tema ... Grupo ]\\0Debut\\0") +
             end},
        {"the pieces go in record order, not argument order",
         {QStringLiteral("ar"), QStringLiteral("al"), QStringLiteral("ti"), QStringLiteral("id"), QStringLiteral("fo"),
          true},
         QStringLiteral("\\0Music\\01\\0fo\\0ar\\0ti\\0al\\0id") + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString record = musicRecord(c.info);
        EXPECT_EQ(record, c.expected);
        EXPECT_EQ(musicRecordBytes(record).size(), 2 * record.size());
        // What the publisher reads back is what was built.
        EXPECT_EQ(readMusicRecord(record), std::optional<MusicInfo>(c.info));
    }
}

// A title holding separator text and a trailing backslash must come back unchanged. Strings that
// are empty, lack the framing, lack the trailing zero character or have too few pieces must give
// no value at all.
TEST(MusicRecord, ReadingBack)
{
    // A media name may hold the separator itself; it stays in the title.
    const MusicInfo odd = playingMusicInfo(QStringLiteral("C:\\0 y \\ final\\"));
    EXPECT_EQ(readMusicRecord(musicRecord(odd)), std::optional<MusicInfo>(odd));
    const QString notRecords[] = {
        {},
        QStringLiteral("hola"),
        QStringLiteral("\\0Music\\01\\0{0} - {1}\\0"),  // no final zero character
        QStringLiteral("\\0Music\\01\\0a\\0b") + QStringLiteral("\\0") + QChar(u'\0'),  // pieces missing
    };
    for (const QString& text : notRecords) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(readMusicRecord(text).has_value());
    }
}

// The client as the announcer sees it.
struct RecordingHost final : NowPlayingHost {
    // One call to RoomMsg, kept as it was given.
    struct Sent {
        QString text;
        QString room;
    };
    QList<Sent> sent;
    QStringList alerts;
    // These are what CurrentChannel and openRoomWindows report. The window names carry no '#', yet
    // the Donde cases expect sends to "#uno" and "#dos", so the announcer adds the prefix.
    QString channel = QStringLiteral("#principal");
    QStringList rooms = {QStringLiteral("uno"), QStringLiteral("dos")};
    // Feeds IsConnected. The disconnected test flips it partway through.
    bool connected = true;

    // Appends in call order, so roomsSentTo lists the rooms in the order the announcer sent to
    // them.
    void RoomMsg(const QString& says, const QString& room) override { sent.append({says, room}); }
    QString CurrentChannel() const override { return channel; }
    QStringList openRoomWindows() const override { return rooms; }
    // The three strings are joined with '|' so that one comparison checks body, title and link
    // together. onDone runs at once, before ShowAlert returns.
    void ShowAlert(const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone) override
    {
        alerts.append(body + u'|' + title + u'|' + link);
        if (onDone)
            onDone();
    }
    bool IsConnected() const override { return connected; }

    // Only the room of each send, in order, for comparison with a list of expected rooms.
    QStringList roomsSentTo() const
    {
        QStringList out;
        for (const Sent& s : sent)
            out.append(s.room);
        return out;
    }
};

// Keeps every record the announcer publishes, in order, so tests can compare them or count the
// playing ones.
struct RecordingPublisher final : platform::NowPlayingPublisher {
    QStringList records;
    void publish(const QString& record) override { records.append(record); }
};

// host, publisher and options are declared before announcer, so they are built first. The
// announcer is given host and options at construction and the publisher afterwards through
// setPublisher.
struct Announcer {
    RecordingHost host;
    RecordingPublisher publisher;
    irc::OptionSwitches options;
    NowPlayingAnnouncer announcer{host, options};

    // Both switches start on. Single cases switch one off after construction, and the tests expect
    // the announcer to follow that change.
    Announcer()
    {
        options.PublishListening = true;
        options.ShowInMessenger = true;
        announcer.setPublisher(&publisher);
    }
    // Counts the published records whose artist field equals that of a playing record. Clear and
    // scrolling records carry other text there, so only starts are counted. Every record is read
    // and the result dereferenced, so each published record must parse.
    int playingRecords() const
    {
        int n = 0;
        for (const QString& r : publisher.records)
            n += readMusicRecord(r)->artist == playingMusicInfo({}).artist;
        return n;
    }
};

// Donde 0 sends to the current channel only, 1 to each open room window with '#' prepended, and 2
// to the channel and then the windows. With no window open, 1 sends nothing. Every send carries
// the same announcement text.
TEST(NowPlayingAnnouncer, DondeSendsOneAnnouncementPerRoom)
{
    struct Case {
        const char* name;
        int donde;
        QStringList rooms;
        QStringList expected;
    };
    const QStringList two = {QStringLiteral("uno"), QStringLiteral("dos")};
    const Case cases[] = {
        {"Sala Principal", 0, two, {QStringLiteral("#principal")}},
        {"Salas Secundarias", 1, two, {QStringLiteral("#uno"), QStringLiteral("#dos")}},
        {"Todas las salas", 2, two, {QStringLiteral("#principal"), QStringLiteral("#uno"), QStringLiteral("#dos")}},
        {"Salas Secundarias with none open", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Announcer a;
        a.options.Donde = c.donde;
        a.host.rooms = c.rooms;
        a.announcer.playbackStarted(QStringLiteral("Tema"), QStringLiteral("Grupo"));
        EXPECT_EQ(a.host.roomsSentTo(), c.expected);
        for (const RecordingHost::Sent& s : a.host.sent)
            EXPECT_EQ(s.text, roomAnnouncement(QStringLiteral("Tema"), QStringLiteral("Grupo")));
        // The alert is shown once per start whatever Donde says, and its link part is empty.
        EXPECT_EQ(a.host.alerts, QStringList{QStringLiteral("Reproduciendo: Tema|Media Player|")});
    }
}

// The cases expect a start to be announced only when the track differs from the one last
// announced. An address given to trackOpened decides this: the same address again is the same
// track, and a different one is a new track even under the same name. After mediaEnded,
// playbackStopped or playerError, the next start is announced again. Without any address the name
// decides, so starting A, A, B, A counts 1, 1, 2, 3.
TEST(NowPlayingAnnouncer, OneAnnouncementPerStartOfATrack)
{
    // Each step, then how many starts have been announced so far (the alert,
    // the playing record and the room message go together).
    using Step = std::function<void(NowPlayingAnnouncer&)>;
    // Builds a step that reports a start of the named track, always with the artist "Grupo".
    auto started = [](const char* name) {
        return [=](NowPlayingAnnouncer& n) { n.playbackStarted(QString::fromUtf8(name), QStringLiteral("Grupo")); };
    };
    auto opened = [](const char* address) {
        return [=](NowPlayingAnnouncer& n) { n.trackOpened(QString::fromUtf8(address)); };
    };
    // A marquee tick with playing false stands for a pause. It does not end the track, so a later
    // start of the same track stays silent.
    auto paused = [](NowPlayingAnnouncer& n) { n.marqueeTick(QStringLiteral(" ... Quibra-Media Paused "), false); };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, int>> steps;
        int nameless = 0;  // starts with an empty name: alert, no room message
    };
    // In the late-name case the first start has an empty name and is still counted: it brings the
    // alert and the record but no room message, which nameless subtracts. The later start named A
    // has the same address and adds nothing.
    const std::vector<Case> cases = {
        {"the same report twice",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {started("A"), 1}}},
        {"pause, then resume",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {paused, 1}, {started("A"), 1}}},
        {"the name arriving late is the same track",
         {{opened("/m/a.mp3"), 0}, {started(""), 1}, {paused, 1}, {started("A"), 1}},
         1},
        {"Open Media sets the same address three times",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {opened("/m/a.mp3"), 1}, {started("A"), 1},
          {opened("/m/a.mp3"), 1}, {started("A"), 1}}},
        {"the next entry, though it has the same name",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {opened("/m/b/a.mp3"), 1}, {started("A"), 2}}},
        {"the only entry again after it ended",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {[](auto& n) { n.mediaEnded(); }, 1},
          {opened("/m/a.mp3"), 1}, {started("A"), 2}}},
        {"Play after Stop",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {[](auto& n) { n.playbackStopped(); }, 1}, {started("A"), 2}}},
        {"after an error",
         {{opened("/m/a.mp3"), 0}, {started("A"), 1}, {[](auto& n) { n.playerError(); }, 1}, {started("A"), 2}}},
        {"without addresses, by name",
         {{started("A"), 1}, {started("A"), 1}, {started("B"), 2}, {started("A"), 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Announcer a;
        int i = 0;
        for (const auto& [step, starts] : c.steps) {
            SCOPED_TRACE(i++);
            step(a.announcer);
            EXPECT_EQ(a.host.alerts.size(), starts);
            EXPECT_EQ(a.playingRecords(), starts);
            // With the default Donde each announced start sends one message. So the messages equal
            // the starts less the nameless ones, and there are none before the first start.
            EXPECT_EQ(a.host.sent.size(), starts == 0 ? 0 : starts - c.nameless) << "main room only";
        }
    }
}

// With Donde 2 and no connection, the alert and the playing record still go out, but the rooms get
// nothing. Starting the same address again after connecting is not announced. Starting a new
// address sends 3 messages: the channel and both room windows.
TEST(NowPlayingAnnouncer, NothingInTheRoomsWhileDisconnected)
{
    Announcer a;
    a.options.Donde = 2;
    a.host.connected = false;
    a.announcer.trackOpened(QStringLiteral("/m/a.mp3"));
    a.announcer.playbackStarted(QStringLiteral("Tema"), {});
    EXPECT_TRUE(a.host.sent.isEmpty());
    EXPECT_EQ(a.host.alerts.size(), 1) << "the alert is ours, not the rooms'";
    EXPECT_EQ(a.playingRecords(), 1);
    // Connecting halfway through the track does not announce it late.
    a.host.connected = true;
    a.announcer.playbackStarted(QStringLiteral("Tema"), {});
    EXPECT_TRUE(a.host.sent.isEmpty());
    a.announcer.trackOpened(QStringLiteral("/m/b.mp3"));
    a.announcer.playbackStarted(QStringLiteral("Otro"), {});
    EXPECT_EQ(a.host.sent.size(), 3);
}

// PublishListening decides the room messages and ShowInMessenger decides the records, while the
// alert shows in every case. A start with an empty name publishes a record but sends no message,
// since its announcement is empty.
TEST(NowPlayingAnnouncer, TheFlagsDecideWhatGoesOut)
{
    struct Case {
        const char* name;
        bool publish;
        bool messenger;
        QString item;
        int roomMessages;
        int records;
    };
    const Case cases[] = {
        {"both on", true, true, QStringLiteral("Tema"), 1, 1},
        {"nothing published", false, true, QStringLiteral("Tema"), 0, 1},
        {"no messenger", true, false, QStringLiteral("Tema"), 1, 0},
        {"a nameless stream: alert only", true, true, {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Announcer a;
        a.options.PublishListening = c.publish;
        a.options.ShowInMessenger = c.messenger;
        a.announcer.playbackStarted(c.item, {});
        EXPECT_EQ(a.host.sent.size(), c.roomMessages);
        EXPECT_EQ(a.publisher.records.size(), c.records);
        EXPECT_EQ(a.host.alerts, QStringList{QStringLiteral("Reproduciendo: ") + c.item + QStringLiteral("|Media Player|")});
    }
    // Off, the messenger gets nothing at all, not even a clear record.
    Announcer off;
    off.options.ShowInMessenger = false;
    off.announcer.marqueeTick(QStringLiteral("abc"), false);
    off.announcer.playbackStopped();
    off.announcer.mediaEnded();
    off.announcer.playerError();
    EXPECT_TRUE(off.publisher.records.isEmpty());
}

// A tick while playing publishes one scrolling record. A tick while nothing plays publishes the
// scrolling record and then the clear one. Stop, end and error each publish only the clear record,
// and none of these events shows an alert.
TEST(NowPlayingAnnouncer, MessengerRecordsOnTicksAndStops)
{
    using Event = std::function<void(NowPlayingAnnouncer&)>;
    const QString scrolling = musicRecord(scrollingMusicInfo(QStringLiteral("abc")));
    const QString clear = musicRecord(clearMusicInfo());
    struct Case {
        const char* name;
        Event event;
        QStringList records;
    };
    const Case cases[] = {
        {"tick while playing", [](auto& n) { n.marqueeTick(QStringLiteral("abc"), true); }, {scrolling}},
        {"tick while nothing plays: shown, then cleared", [](auto& n) { n.marqueeTick(QStringLiteral("abc"), false); },
         {scrolling, clear}},
        {"Stop", [](auto& n) { n.playbackStopped(); }, {clear}},
        {"the end of the media", [](auto& n) { n.mediaEnded(); }, {clear}},
        {"a player error", [](auto& n) { n.playerError(); }, {clear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Announcer a;
        c.event(a.announcer);
        EXPECT_EQ(a.publisher.records, c.records);
        EXPECT_TRUE(a.host.alerts.isEmpty());
    }
}

}  // namespace
