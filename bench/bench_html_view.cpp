// Messages per second through the chat view: execScript of the statements the
// renderer writes, then the one coalesced draw of each event-loop turn (and
// the repaint that follows it), for several messages per turn. Also the memory
// the kept source takes per 100,000 messages.
//
//   build/bench/bench_html_view        (QT_QPA_PLATFORM=offscreen is set when missing)

#include "display/Renderer.h"
#include "display/WritelnStatement.h"
#include "platform/qt/ChatMarkup.h"
#include "platform/qt/QtHtmlView.h"

#include "QtBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using namespace quibra;

// What rooms look like: short chatter and long lines, colours, bold and
// emoticons, each line as the main view's renderer writes it.
QStringList makeStatements(int count)
{
    QRandomGenerator rng(20261213);
    const QStringList words = {"hola", "que", "tal", "amigos", "buenas", "noches", "ma\u00f1ana", "canci\u00f3n",
                               "jajaja", "saludos", "desde", "M\u00e9xico", "Espa\u00f1a", "todos", "la", "sala",
                               ":)", ";)", "bien", "gracias"};
    display::RenderSettings settings;
    QStringList statements;
    statements.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool longLine = rng.bounded(10) < 3;
        const int length = longLine ? 200 + int(rng.bounded(101)) : 20 + int(rng.bounded(60));
        QString text;
        while (text.size() < length) {
            const int roll = int(rng.bounded(20));
            if (roll == 0)
                text += QChar(3) + QStringLiteral("4,1");
            else if (roll == 1)
                text += QChar(2);
            text += words[rng.bounded(words.size())] + u' ';
        }
        const QString line = QStringLiteral("<b> usuario%1 :</B>  ").arg(rng.bounded(200)) + text + QChar(15);
        statements.append(display::roomViewStatement(line, settings, display::ViewKind::Main));
    }
    return statements;
}

const QStringList& statements()
{
    static const QStringList all = makeStatements(20000);
    return all;
}

// One argument: messages per event-loop turn.
void BM_AppendAndDraw(benchmark::State& state)
{
    const QStringList& all = statements();
    const int perTurn = int(state.range(0));
    const QString language = display::scriptLanguage();
    platform::qt::QtHtmlView view;
    view.widget()->resize(800, 600);
    view.widget()->show();
    qsizetype next = 0;
    for (auto _ : state) {
        for (int i = 0; i < perTurn; ++i) {
            view.execScript(all[next], language);
            next = (next + 1) % all.size();
        }
        view.scrollTo(0, 800000000);
        view.flush();
        QCoreApplication::processEvents();  // the repaint of this turn
    }
    state.SetItemsProcessed(state.iterations() * perTurn);
    state.counters["screen_blocks"] =
        double(qobject_cast<QTextBrowser*>(view.widget())->document()->blockCount());
}
BENCHMARK(BM_AppendAndDraw)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3);

// `length` characters of words, or of emoticons only.
QString longText(int length, bool emoticons)
{
    QString text;
    while (text.size() < length)
        text += emoticons ? QStringLiteral(":) ") : QStringLiteral("palabra ");
    text.truncate(length);
    return text;
}

// The view's own share of an append: rebuilding the fragment against the
// allow-list before Qt's reader sees it.
void BM_RebuildFragment(benchmark::State& state)
{
    QStringList fragments;
    for (const QString& statement : statements())
        fragments.append(*display::decodeWritelnStatement(statement));
    qsizetype next = 0;
    qsizetype chars = 0;
    for (auto _ : state) {
        const QString& fragment = fragments[next];
        benchmark::DoNotOptimize(platform::qt::messageMarkup(fragment));
        chars += fragment.size();
        next = (next + 1) % fragments.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(chars * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_RebuildFragment);

// One line of the given number of characters (words, or emoticons only when
// the second argument is 1), drawn alone: how long the window is held by the
// longest line the connection lets through.
void BM_OneLongLine(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) == 1);
    const QString statement = display::roomViewStatement(QStringLiteral("<b> usuario :</B>  ") + text,
                                                         display::RenderSettings{}, display::ViewKind::Main);
    const QString language = display::scriptLanguage();
    platform::qt::QtHtmlView view;
    view.widget()->resize(800, 600);
    view.widget()->show();
    for (auto _ : state) {
        view.execScript(statement, language);
        view.scrollTo(0, 800000000);
        view.flush();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OneLongLine)
    ->ArgsProduct({{512, 4096, 8192, 16384, 65536}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The renderer's share for the same lines (done while the line is handled).
void BM_RenderOneLongLine(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) == 1);
    const QString line = QStringLiteral("<b> usuario :</B>  ") + text;
    for (auto _ : state)
        benchmark::DoNotOptimize(display::roomViewStatement(line, display::RenderSettings{}, display::ViewKind::Main));
}
BENCHMARK(BM_RenderOneLongLine)->ArgsProduct({{512, 65536}, {0, 1}})->Unit(benchmark::kMillisecond);

// The source a view keeps for 100,000 messages, and the time to give it back
// whole (what saving a view costs).
void BM_SourceOf100kMessages(benchmark::State& state)
{
    const QStringList& all = statements();
    platform::qt::CompactSource source;
    qsizetype chars = 0;
    for (int i = 0; i < 100000; ++i) {
        const QString& s = all[i % all.size()];
        // The fragment is the statement's literal, about as long as the statement.
        source.append(s);
        source.append(u"\n");
        chars += s.size() + 1;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(source.text());
    state.counters["text_MB"] = double(chars) * 2 / 1e6;
    state.counters["kept_MB"] = double(source.memoryBytes()) / 1e6;
}
BENCHMARK(BM_SourceOf100kMessages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return quibra::bench::runQtBenchmarks(argc, argv);
}
