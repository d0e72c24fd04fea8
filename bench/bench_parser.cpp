// Lines per second through processCommand over a realistic mix of traffic:
// coloured room messages, joins, parts, names replies and numerics.
#include "irc/CommandDispatcher.h"
#include "irc/LineFramer.h"
#include "common/WireText.h"
#include "display/Renderer.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

namespace {

using namespace quibra::irc;

class CountingContext : public IrcContext {
public:
    ConnectionState& connection() override { return state; }
    OptionSwitches& options() override { return opts; }
    FloodGuard& floodGuard() override { return flood; }
    void send(const QString& line) override { sent += line.size(); }
    void display(const QString& text) override { shown += text.size(); }
    void New_msg(const QString& html) override { shown += html.size(); }
    void MsgPrvComming(const QString&, const QString& text) override { shown += text.size(); }
    void RoomMsg(const QString& says, const QString&) override { sent += says.size(); }
    bool IsIgnored(const QString&) const override { return false; }
    void SetIgnore(const QString&, const QString&) override {}
    Whois& whois() override { return who; }
    Whois who;
    ConnectionState state;
    OptionSwitches opts;
    FloodGuard flood;
    qsizetype sent = 0;
    qsizetype shown = 0;
};

QStringList makeTraffic(int count)
{
    QRandomGenerator rng(20261213);
    const QStringList words = {"hola", "que", "tal", "amigos", "buenas", "noches", "ma\u00f1ana", "canci\u00f3n",
                               "jajaja", "saludos", "desde", "M\u00e9xico", "Espa\u00f1a", "the", "song", "is"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString nick = QStringLiteral("user%1").arg(rng.bounded(200));
        const QString prefix = QStringLiteral(":%1!~%1@a%2k3.virtual").arg(nick).arg(rng.bounded(1000));
        const int kind = int(rng.bounded(100));
        if (kind < 70) {
            QString text;
            const int n = 3 + int(rng.bounded(15));
            for (int w = 0; w < n; ++w) {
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
            for (int k = 0; k < 40; ++k)
                names += (k % 10 == 0 ? QStringLiteral("@") : QString()) + QStringLiteral("nick%1 ").arg(k);
            lines.append(QStringLiteral(":irc.test 353 pepe = #sala :") + names);
        } else {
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
    const QStringList traffic = makeTraffic(100000);
    CountingContext context;
    context.state.CurrentChannel = QStringLiteral("#sala");
    CommandDispatcher dispatcher(context);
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
        LineFramer framer;
        LineFramer::Result result;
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
