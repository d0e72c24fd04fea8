// Composing styled room messages (what is sent and the local copy as the view
// gets it), and the settings file round trip.
#include "compose/Composer.h"
#include "config/UserSettings.h"
#include "display/Renderer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

using namespace quibra;

void BM_ComposeStyledRoomMessages(benchmark::State& state)
{
    QStringList texts;
    for (int i = 0; i < 10000; ++i)
        texts.append(QStringLiteral("hola a todos en la sala %1, que tal la noche :) ;)").arg(i));
    const compose::Ornaments ornaments{QStringLiteral("\u00ab*"), QStringLiteral("*\u00bb"), compose::foreColorCode(5),
                                       compose::foreColorCode(13)};
    display::RenderSettings settings;
    qsizetype total = 0;
    for (auto _ : state) {
        for (const QString& t : texts) {
            const QString says = compose::decorateRoomMessage(compose::ColorizeWords(t), ornaments, QString(QChar(2)),
                                                              QString(), QString(), compose::foreColorCode(5),
                                                              compose::backColorCode(2), 1);
            const QString line = QStringLiteral("PRIVMSG #sala :") + says.trimmed();
            const QString copy = compose::localCopy(QStringLiteral("pepe"), says, 4, compose::CopyView::Main);
            total += line.size() + display::roomViewStatement(copy, settings, display::ViewKind::Main).size();
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ComposeStyledRoomMessages)->Unit(benchmark::kMillisecond);

void BM_SettingsRoundTrip(benchmark::State& state)
{
    config::UserSettings s;
    s.Nick = QStringLiteral("Pepe");
    s.Alterno = QStringLiteral("Pepe_");
    s.AdornoIzquierdo = QStringLiteral("\u00ab*");
    s.AdornoDerecho = QStringLiteral("*\u00bb");
    s.ColorCentral = 5;
    s.Bold = QString(QChar(2));
    s.Contestadora = QStringLiteral("Estimado (USUARIO)\r\n(HORA) no me encuentro disponible.");
    for (auto _ : state) {
        config::UserSettings back;
        config::parseSettings(config::formatSettings(s), back);
        benchmark::DoNotOptimize(back.Nick);
    }
}
BENCHMARK(BM_SettingsRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
