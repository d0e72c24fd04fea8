// Lines per second through processCommand over a realistic mix of traffic:
// coloured room messages, joins, parts, names replies and numerics.
#include "irc/CommandDispatcher.h"
#include "irc/LineFramer.h"
#include "common/WireText.h"
#include "display/Notices.h"
#include "display/Renderer.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

namespace {

using namespace quibra::irc;
namespace notices = quibra::display::notices;

// Does what the client does with each line short of drawing it: the lines a
// view would get are built and counted.
class CountingContext : public IrcContext, public ChatEvents, public MembershipEvents, public ReplyEvents {
public:
    // The context implements all four interfaces itself; chat(), membership() and replies() return
    // this object, so every dispatcher callback lands here.
    ConnectionState& connection() override { return state; }
    OptionSwitches& options() override { return opts; }
    FloodGuard& floodGuard() override { return flood; }
    // Sending only adds the line's length to sent; nothing leaves the process.
    void send(const QString& line) override { sent += line.size(); }
    void display(const QString& text) override { shown += text.size(); }
    ChatEvents& chat() override { return *this; }
    MembershipEvents& membership() override { return *this; }
    ReplyEvents& replies() override { return *this; }

    void mainRoomMessage(const QString& nick, const QString& text, bool action) override
    {
        // Action lines and plain messages are built with the same notices helpers and only their
        // length is kept, so building the text is part of the measured cost.
        shown += (action ? notices::actionLine(nick, text) : notices::roomMessage(nick, text)).size();
    }
    void roomWindowMessage(const QString&, const QString& nick, const QString& text, bool) override
    {
        shown += notices::roomMessage(nick, text).size();
    }
    void floodIgnored(const QString& nick) override { shown += notices::floodIgnored(nick).size(); }
    // RoomMsg adds to sent, not shown.
    void RoomMsg(const QString& says, const QString&) override { sent += says.size(); }
    void privateAttempt(const QString& nick) override { shown += notices::privateAttempt(nick).size(); }
    void privateWindowMessage(const QString&, const QString& text, bool) override
    {
        shown += notices::escapeAngles(text).size();
    }
    // Callbacks without visible output do nothing; no room windows are reported and no nick is
    // ignored, so no message is filtered out here.
    void privateInRooms(const QString&, const QString&, bool, bool, bool) override {}
    QStringList openRoomWindows() const override { return {}; }
    bool IsIgnored(const QString&) const override { return false; }
    void SetIgnore(const QString&, const QString&) override {}
    void ShowAlert(const QString&, const QString&, const QString&, std::function<void()>) override {}
    void ProcesaMemo(const QString&) override {}
    void Nick_Status(const QString&, const QString&) override {}
    void contesta(const QString&) override {}

    void joined(const QString& nick, const QString& room, const QString&, const QString&) override
    {
        shown += notices::joined(nick, room).size();
    }
    void parted(const QString& nick, const QString& room) override { shown += notices::parted(nick, room).size(); }
    void kicked(const QString& by, const QString& room, const QString& nick) override
    {
        shown += notices::kicked(by, nick, room).size();
    }
    void quit(const QString& nick, const QString& reason) override { shown += notices::quit(nick, reason).size(); }
    void nickChanged(const QString& oldNick, const QString& newNick, const QString&) override
    {
        shown += notices::nickChanged(oldNick, newNick).size();
    }
    void names(const QString&, const QString& list) override { shown += list.size(); }

    Whois& whois() override { return who; }
    void showWhois(const Whois&) override {}
    void showRoomList() override {}
    void addRoomListRow(const QString& room, const QString&, const QString& topic, int) override
    {
        shown += room.size() + topic.size();
    }
    // isInRoom answers false for every room.
    bool isInRoom(const QString&) const override { return false; }
    void nickSetByServer(const QString&) override {}
    void setNickBox(const QString&) override {}
    QString registrationUserLine() const override { return {}; }
    void mainNotice(const QString& text) override { shown += notices::silverNotice(text).size(); }
    void bannedFromRoom(const QString& nick) override { shown += notices::bannedFromRoom(nick).size(); }
    void messageBox(const quibra::platform::MessageBoxRequest&) override {}

    // who, state, opts and flood are handed out by reference through the accessors above; sent and
    // shown keep growing across benchmark iterations.
    Whois who;
    ConnectionState state;
    OptionSwitches opts;
    FloodGuard flood;
    qsizetype sent = 0;
    qsizetype shown = 0;
};

QStringList makeTraffic(int count)
{
    // A fixed seed gives every run the same traffic.
    QRandomGenerator rng(20261213);
    const QStringList words = {"hola", "que", "tal", "amigos", "buenas", "noches", "ma\u00f1ana", "canci\u00f3n",
                               "jajaja", "saludos", "desde", "M\u00e9xico", "Espa\u00f1a", "the", "song", "is"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        // 200 distinct nicks; the prefix repeats the nick as the user name and puts a random
        // number from 0 to 999 in the host.
        const QString nick = QStringLiteral("user%1").arg(rng.bounded(200));
        const QString prefix = QStringLiteral(":%1!~%1@a%2k3.virtual").arg(nick).arg(rng.bounded(1000));
        // A draw from 0 to 99 picks the mix: 70 room messages, 10 joins, 8 parts, 5 names replies
        // and 7 other numerics in every hundred lines on average.
        const int kind = int(rng.bounded(100));
        if (kind < 70) {
            QString text;
            // Each message has 3 to 17 words.
            const int n = 3 + int(rng.bounded(15));
            for (int w = 0; w < n; ++w) {
                // About one word in eight is preceded by a colour code with two numbers from 0 to
                // 15, and one in twenty by a QChar(2) control character.
                if (rng.bounded(8) == 0)
                    text += QChar(3) + QString::number(rng.bounded(16)) + u',' + QString::number(rng.bounded(16));
                if (rng.bounded(20) == 0)
                    text += QChar(2);
                text += words[rng.bounded(words.size())] + u' ';
            }
            lines.append(prefix + QStringLiteral(" PRIVMSG #sala :") + text);
        } else if (kind < 80) {
            lines.append(prefix + QStringLiteral(" JOIN :#sala"));
        } else if (kind < 88) {
            lines.append(prefix + QStringLiteral(" PART #sala :Quibra Ravude"));
        } else if (kind < 93) {
            QString names;
            // Forty nicks, where k = 0, 10, 20 and 30 carry an "@".
            for (int k = 0; k < 40; ++k)
                names += (k % 10 == 0 ? QStringLiteral("@") : QString()) + QStringLiteral("nick%1 ").arg(k);
            lines.append(QStringLiteral(":irc.test 353 pepe = #sala :") + names);
        } else {
            // One of seven numerics is drawn uniformly; the line index makes each text different.
            static const char* numerics[] = {"001", "372", "251", "332", "366", "433", "999"};
            lines.append(QStringLiteral(":irc.test %1 pepe :texto del servidor numero %2")
                             .arg(QString::fromLatin1(numerics[rng.bounded(7)]))
                             .arg(i));
        }
    }
    return lines;
}

void BM_ProcessCommand(benchmark::State& state)
{
    // The traffic is built once, outside the timed loop.
    const QStringList traffic = makeTraffic(100000);
    CountingContext context;
    // The traffic's room is made the current channel before any line is dispatched.
    context.state.CurrentChannel = QStringLiteral("#sala");
    CommandDispatcher dispatcher(context);
    // Each iteration dispatches all 100,000 lines, so items processed is iterations × 100,000.
    for (auto _ : state) {
        for (const QString& line : traffic)
            dispatcher.processCommand(line);
    }
    state.SetItemsProcessed(state.iterations() * traffic.size());
    benchmark::DoNotOptimize(context.shown);
}
BENCHMARK(BM_ProcessCommand)->Unit(benchmark::kMillisecond);

void BM_FrameAndDecode(benchmark::State& state)
{
    QByteArray stream;
    for (const QString& line : makeTraffic(100000))
        stream += line.toUtf8() + "\r\n";
    for (auto _ : state) {
        // A new framer each iteration keeps partial lines from carrying over between iterations.
        LineFramer framer;
        LineFramer::Result result;
        // The stream is fed in 4096-byte slices, the last one shorter; a 10,000-byte stream goes
        // in as 4096, 4096 and 1808 bytes, so lines reach the framer cut at slice edges.
        for (qsizetype at = 0; at < stream.size(); at += 4096)
            framer.feed(QByteArrayView(stream).sliced(at, std::min<qsizetype>(4096, stream.size() - at)), result);
        qsizetype chars = 0;
        for (const QByteArray& line : result.lines)
            chars += quibra::text::decodeWireLine(line).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FrameAndDecode)->Unit(benchmark::kMillisecond);

void BM_RoomViewStatement(benchmark::State& state)
{
    QStringList texts;
    for (const QString& line : makeTraffic(20000)) {
        // Only room messages are kept, about 70% of the 20,000 lines; the text after the first "
        // :" is wrapped in a fixed markup prefix with a QChar(15) appended.
        if (line.contains(QStringLiteral(" PRIVMSG ")))
            texts.append(QStringLiteral("<b> ana :</B>  ") + line.section(QStringLiteral(" :"), 1) + QChar(15));
    }
    quibra::display::RenderSettings settings;
    qsizetype total = 0;
    for (auto _ : state) {
        for (const QString& t : texts)
            total += quibra::display::roomViewStatement(t, settings, quibra::display::ViewKind::Main).size();
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RoomViewStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
