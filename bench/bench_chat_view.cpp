// The main chat view's costs in a flood, piece by piece:
//   - rendering a received line into the view's statement (the renderer),
//   - appending rendered messages to a full view and drawing them (the view),
//   - painting the visible page of a full view (what every repaint costs),
//   - the memory a full view takes.
// Lines look like a flood's: 20 to 300 characters, some colours, bold and
// emoticons, now and then an address.
//
//   build/bench/bench_chat_view        (QT_QPA_PLATFORM=offscreen is set when missing)

#include "display/Renderer.h"
#include "platform/qt/QtHtmlView.h"

#include "Measure.h"
#include "QtBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringList>
#include <QTextBrowser>

namespace {

using namespace quibra;

using quibra::bench::rssKb;

// Received lines as the main room hands them to the renderer.
QStringList makeLines(int count)
{
    QRandomGenerator rng(18);
    const QStringList words = {"hola", "que", "tal", "amigos", "buenas", "noches", "ma\u00f1ana", "canci\u00f3n",
                               "jajaja", "saludos", "desde", "M\u00e9xico", "the", "song", "is", "nice",
                               ":)", ";)", "bien", "gracias", "http://example.com/x"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int length = 20 + int(rng.bounded(280));
        QString text;
        while (text.size() < length) {
            const int roll = int(rng.bounded(100));
            if (roll < 4)
                text += QChar(3) + QString::number(rng.bounded(16)) + u',' + QString::number(rng.bounded(16));
            else if (roll < 7)
                text += QChar(2);
            text += words[rng.bounded(words.size())] + u' ';
        }
        lines.append(QStringLiteral("<b> user%1 :</B>  ").arg(rng.bounded(200)) + text + QChar(15));
    }
    return lines;
}

const QStringList& lines()
{
    static const QStringList all = makeLines(20000);
    return all;
}

const QStringList& statements()
{
    static const QStringList all = [] {
        QStringList out;
        for (const QString& line : lines())
            out.append(display::roomViewStatement(line, display::RenderSettings{}, display::ViewKind::Main));
        return out;
    }();
    return all;
}

// The renderer's share of each received line.
void BM_RenderStatement(benchmark::State& state)
{
    const QStringList& all = lines();
    const display::RenderSettings settings;
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(display::roomViewStatement(all[next], settings, display::ViewKind::Main));
        next = (next + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderStatement);

struct FullView {
    platform::qt::QtHtmlView view;
    qsizetype next = 0;

    FullView()
    {
        view.setFlushPacing(0, 0);
        view.widget()->resize(800, 600);
        view.widget()->show();
        append(platform::qt::QtHtmlView::kDefaultMaxBlocks);
    }
    void append(int count)
    {
        const QString language = display::scriptLanguage();
        const QStringList& all = statements();
        for (int i = 0; i < count; ++i) {
            view.execScript(all[next], language);
            next = (next + 1) % all.size();
        }
        view.scrollTo(0, 800000000);
        view.flush();
    }
};

// Appending N rendered messages to a view that already shows as many as it
// keeps, and drawing them (layout, trimming the top, the repaint).
void BM_AppendToFullView(benchmark::State& state)
{
    FullView full;
    QCoreApplication::processEvents();
    const int count = int(state.range(0));
    for (auto _ : state) {
        full.append(count);
        QCoreApplication::processEvents();  // the repaint
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendToFullView)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One paint of the visible page of a full view (800x600), at the bottom or
// scrolled up to the middle.
void BM_PaintVisiblePage(benchmark::State& state)
{
    FullView full;
    QCoreApplication::processEvents();
    auto* browser = qobject_cast<QTextBrowser*>(full.view.widget());
    QScrollBar* bar = browser->verticalScrollBar();
    bar->setValue(state.range(0) == 0 ? bar->maximum() : bar->maximum() / 2);
    QWidget* viewport = browser->viewport();
    QImage page(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&page);
        viewport->render(&painter);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintVisiblePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The resident memory a view full of messages adds (after 20,000 appends,
// so the kept source is part of it).
void BM_FullViewMemory(benchmark::State& state)
{
    statements();  // made before measuring
    {
        FullView warmUp;  // fonts and the like, loaded once
    }
    for (auto _ : state) {
        const long before = rssKb();
        auto full = std::make_unique<FullView>();
        full->append(15000);
        QCoreApplication::processEvents();
        state.counters["growth_MB"] = double(rssKb() - before) / 1024.0;
        state.counters["source_MB"] = double(full->view.sourceMemoryBytes()) / 1048576.0;
    }
}
BENCHMARK(BM_FullViewMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return quibra::bench::runQtBenchmarks(argc, argv);
}
