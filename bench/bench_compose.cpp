// Composing styled room messages (what is sent and the local copy as the view
// gets it), and the settings file round trip.
#include "compose/Composer.h"
#include "compose/LineSplitter.h"
#include "config/UserSettings.h"
#include "display/Renderer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

using namespace quibra;

// `split` adds what sending does since long messages are split: the line's
// byte budget and the check that the message fits it.
void composeStyledRoomMessages(benchmark::State& state, bool split)
{
    // Each of the 10,000 texts differs only in its number, and the same list is composed on every
    // iteration, so items processed is 10,000 per iteration.
    QStringList texts;
    for (int i = 0; i < 10000; ++i)
        texts.append(QStringLiteral("hola a todos en la sala %1, que tal la noche :) ;)").arg(i));
    // The same adornments and colour codes go into every message, so only the text changes from
    // one call to the next.
    const compose::Ornaments ornaments{QStringLiteral("\u00ab*"), QStringLiteral("*\u00bb"), compose::foreColorCode(5),
                                       compose::foreColorCode(13)};
    display::RenderSettings settings;
    const QString head = QStringLiteral("PRIVMSG #sala :");
    qsizetype total = 0;
    for (auto _ : state) {
        for (const QString& t : texts) {
            // The decorated text is used twice: trimmed and put after the head as the line that is
            // sent, and untrimmed as the source of the local copy.
            const QString says = compose::decorateRoomMessage(compose::ColorizeWords(t), ornaments, QString(QChar(2)),
                                                              QString(), QString(), compose::foreColorCode(5),
                                                              compose::backColorCode(2), 1);
            const QString whole = says.trimmed();
            if (split) {
                // Its inputs never change here, yet it is computed again for each message, so its
                // cost is counted in each message's time.
                const int budget = compose::messageTextBudget(head, {}, u"pepe", u"~pepe@host.example");
                // Only messages whose UTF-8 length is over the budget are split. Adding the piece
                // count to the total keeps the result in use.
                if (compose::utf8Length(whole) > budget)
                    total += compose::splitMessageText(whole, budget).size();
            }
            const QString line = head + whole;
            const QString copy = compose::localCopy(QStringLiteral("pepe"), says, 4, compose::CopyView::Main);
            // The sent line's length and the rendered statement's length both go into the total,
            // so neither piece of work can be dropped as unused.
            total += line.size() + display::roomViewStatement(copy, settings, display::ViewKind::Main).size();
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    // The total is handed over once, after the loop, which marks every size summed above as used.
    benchmark::DoNotOptimize(total);
}

void BM_ComposeStyledRoomMessages(benchmark::State& state)
{
    // The variant without the byte budget or splitting.
    composeStyledRoomMessages(state, false);
}
BENCHMARK(BM_ComposeStyledRoomMessages)->Unit(benchmark::kMillisecond);

void BM_ComposeStyledRoomMessagesWithLineBudget(benchmark::State& state)
{
    // The same messages, each also checked against the byte budget and split when it is too long.
    composeStyledRoomMessages(state, true);
}
BENCHMARK(BM_ComposeStyledRoomMessagesWithLineBudget)->Unit(benchmark::kMillisecond);

// One 2,000-character message cut into lines.
void BM_SplitLongMessage(benchmark::State& state)
{
    // The repeated phrase has accented letters and a colour code, so its UTF-8 length is larger
    // than its character count. The truncation leaves exactly 2,000 characters, wherever that
    // falls in the phrase.
    QString text;
    while (text.size() < 2000)
        text += QStringLiteral("canci\u00f3n ni\u00f1o :) \u000304rojo\u0003 extraordinariamente ");
    text.truncate(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(compose::splitMessageText(text, 450));
}
BENCHMARK(BM_SplitLongMessage)->Unit(benchmark::kMicrosecond);

void BM_SettingsRoundTrip(benchmark::State& state)
{
    // The settings include a bold control character, non-ASCII adornments and a reply that spans
    // lines with CRLF, so the formatting and the parsing both meet these cases.
    config::UserSettings s;
    s.Nick = QStringLiteral("Pepe");
    s.Alterno = QStringLiteral("Pepe_");
    s.AdornoIzquierdo = QStringLiteral("\u00ab*");
    s.AdornoDerecho = QStringLiteral("*\u00bb");
    s.ColorCentral = 5;
    s.Bold = QString(QChar(2));
    s.Contestadora = QStringLiteral("Estimado (USUARIO)\r\n(HORA) no me encuentro disponible.");
    for (auto _ : state) {
        // A fresh object on each iteration, so the parse always fills empty settings.
        config::UserSettings back;
        config::parseSettings(config::formatSettings(s), back);
        benchmark::DoNotOptimize(back.Nick);
    }
}
BENCHMARK(BM_SettingsRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

// This program creates no QApplication, so the library's plain main is enough.
BENCHMARK_MAIN();
