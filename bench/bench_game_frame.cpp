// The game window's frame: the board drawn offscreen into an image after
// every step of a game played by a seeded robot (moves, turns, drops), on the
// default board and on the largest one. Prints the median, the 99th
// percentile and the longest frame. Goal: under 2 ms per frame.
//
//   build/bench/bench_game_frame [frames]   (QT_QPA_PLATFORM=offscreen is set when missing)

#include "game/TetrisGame.h"
#include "platform/qt/QtClock.h"
#include "ui/TetrisView.h"

#include "Measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace quibra;

using quibra::bench::threadCpuMs;

struct Summary {
    double median, p99, max;
    int maxFrame, slow;
};

Summary summarize(const std::vector<double>& ms)
{
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) { return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))]; };
    const auto longest = std::max_element(ms.begin(), ms.end());
    return {at(0.5), at(0.99), *longest, int(longest - ms.begin()),
            int(std::count_if(ms.begin(), ms.end(), [](double v) { return v >= 2.0; }))};
}

// Lost games start again at once.
class YesDialogs final : public platform::Dialogs {
public:
    void messageBox(const platform::MessageBoxRequest&, std::function<void(platform::BoxAnswer)> onAnswer) override
    {
        if (onAnswer)
            onAnswer(platform::BoxAnswer::Yes);
    }
    void inputBox(const QString&, const QString&, const QString&, std::function<void(const QString&)>) override {}
    void openFile(const QString&, const QString&, std::function<void(const QString&)>) override {}
    void saveFile(const QString&, const QString&, const QString&, std::function<void(const QString&)>) override {}
    void beep() override {}
    void setClipboardText(const QString&) override {}
    QString clipboardText() const override { return {}; }
};

void run(int rows, int columns, int frames)
{
    platform::qt::QtClock clock;
    YesDialogs dialogs;
    game::TetrisGame tetris(clock, dialogs, game::seededPieces(2024));
    ui::TetrisView view(tetris);
    tetris.chooseRows(rows);
    tetris.chooseColumns(columns);
    tetris.Inicio_Click();
    // The fall is driven by the steps below, not by the timer.
    tetris.Pause_Click();

    ui::TetrisBoard* board = view.Campo();
    QImage image(board->size(), QImage::Format_ARGB32_Premultiplied);
    // The first drawing makes the cells' pictures; it is not a frame of play.
    board->render(&image);
    QRandomGenerator moves(7);
    std::vector<double> ms;
    std::vector<double> cpu;
    ms.reserve(std::size_t(frames));
    cpu.reserve(std::size_t(frames));
    const game::GameKey keys[] = {game::GameKey::Left, game::GameKey::Right, game::GameKey::Rotate,
                                  game::GameKey::Other};
    for (int frame = 0; frame < frames; ++frame) {
        tetris.keyTyped(frame % 8 == 7 ? game::GameKey::Drop : keys[moves.bounded(4)]);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        board->render(&image);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    std::printf("board %2d x %d (%3dx%3d px), %d frames\n", rows, columns, image.width(), image.height(), frames);
    for (const auto& [name, values] : {std::pair{"wall", &ms}, std::pair{"cpu ", &cpu}}) {
        const Summary s = summarize(*values);
        std::printf("  %s: median %.3f ms, p99 %.3f ms, max %.3f ms (frame %d), %d at 2 ms or more\n", name,
                    s.median, s.p99, s.max, s.maxFrame, s.slow);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    run(game::TetrisGame::kDefaultRows, game::TetrisGame::kDefaultColumns, frames);
    run(game::TetrisGame::kMaxRows, game::TetrisGame::kMaxColumns, frames);
    return 0;
}
