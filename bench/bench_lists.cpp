// The list models and their views, on screen (offscreen platform), without
// the socket: what a names reply, a part flood and a room list cost in the
// models and views alone. Prints this thread's processor time and the growth
// of resident memory for each step.
//
//   build/bench/bench_lists names [nicks]        a names reply (default 20,000), lines of ~40 nicks
//   build/bench/bench_lists part [listed] [parts] parts against a full list (default 200,000 / 20,000)
//   build/bench/bench_lists list [rooms]         a room list (default 50,000) arriving in bursts
//   (QT_QPA_PLATFORM=offscreen is set when missing)

#include "conversations/UserList.h"
#include "ui/RoomListPanel.h"
#include "ui/UserListView.h"

#include "Measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quibra;

using quibra::bench::threadCpuMs;

using quibra::bench::rssKb;

// A socket read carries many lines; the event loop turns between reads.
constexpr int kLinesPerRead = 150;

// Lets pending events run and then paints the widget synchronously, so work left for the event
// loop is done and drawn before a step's clock stops.
void settle(QWidget& w)
{
    QCoreApplication::processEvents();
    w.repaint();
}

// One measured step: start() samples resident memory, this thread's CPU time and a wall clock,
// stop() turns them into elapsed milliseconds, and print() reports them. The same Step is started
// again for a later step, which resets all three samples.
struct Step {
    double cpu = 0, wall = 0;
    long rssBefore = 0;
    QElapsedTimer clock;
    double cpuStart = 0;
    void start()
    {
        rssBefore = rssKb();
        cpuStart = threadCpuMs();
        clock.start();
    }
    void stop()
    {
        cpu = threadCpuMs() - cpuStart;
        // Nanoseconds over 1e6 keep the fraction of a millisecond; 2,500,000 ns prints as 2.50 ms.
        wall = double(clock.nsecsElapsed()) / 1e6;
    }
    void print(const char* what, int items) const
    {
        // Per-item cost is CPU microseconds, 1000 × cpu / items, with items floored at 1 so an
        // empty step cannot divide by zero; 40 ms over 20,000 nicks prints 2.00 us/item. Memory is
        // read again at print time and shown in MB from kB.
        std::printf("%-28s %8d items  cpu %9.2f ms  wall %9.2f ms  %7.2f us/item  rss %+7.2f MB\n", what, items, cpu,
                    wall, 1000.0 * cpu / std::max(1, items), double(rssKb() - rssBefore) / 1024.0);
    }
};

QString nickAt(int i)
{
    return QStringLiteral("nick%1").arg(i);
}

void names(int count)
{
    conversations::UserList list;
    ui::UserListView view(list, {QStringLiteral("Usuarios"), QStringLiteral("Ip Virtual")});
    view.resize(200, 600);
    view.show();
    settle(view);

    // The entries a names reply's lines make, ~40 nicks a line, 3% "@" and 7% "+".
    QRandomGenerator rng(7);
    // Each element holds one reply line's entries: groups of 40, the last possibly shorter, so
    // 20,000 nicks make 500 lines.
    std::vector<QList<conversations::UserEntry>> lines;
    QList<conversations::UserEntry> line;
    for (int i = 0; i < count; ++i) {
        conversations::UserEntry e;
        e.nick = nickAt(i);
        const int r = int(rng.bounded(100));
        // Only two icons are used: the ten values of r below 10 get kIconPrefixed, the other
        // ninety kIconUser.
        e.icon = r < 10 ? conversations::kIconPrefixed : conversations::kIconUser;
        line.append(e);
        // Testing for the last index flushes a partial final line so no nick is dropped; with a
        // count of 0 nothing is appended.
        if (line.size() == 40 || i == count - 1) {
            lines.push_back(line);
            line.clear();
        }
    }
    Step s;
    s.start();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list.addAll(lines[i]);
        if ((i + 1) % kLinesPerRead == 0)
            QCoreApplication::processEvents();
    }
    // Settling inside the timed step counts the final layout and paint as part of the names reply.
    settle(view);
    s.stop();
    s.print("names", count);

    // Scrolling through the whole list, a page at a time.
    s.start();
    int pages = 0;
    QScrollBar* bar = view.verticalScrollBar();
    // The step is maximum/400, at least 1, and at most 400 pages are drawn. With maximum 0 only v
    // = 0 is drawn; with maximum 19,400 the step is 48 and the last page drawn is 19,152.
    for (int v = 0; v <= bar->maximum() && pages < 400; v += std::max(1, bar->maximum() / 400), ++pages) {
        bar->setValue(v);
        // Repainting the viewport directly draws each page inside the step instead of leaving it
        // to a later event.
        view.viewport()->repaint();
    }
    s.stop();
    s.print("  scroll pages", pages);
}

void parts(int listed, int partCount)
{
    conversations::UserList list;
    ui::UserListView view(list, {QStringLiteral("Usuarios"), QStringLiteral("Ip Virtual")});
    view.resize(200, 600);
    view.show();
    QList<conversations::UserEntry> all;
    all.reserve(listed);
    for (int i = 0; i < listed; ++i) {
        conversations::UserEntry e;
        e.nick = nickAt(i);
        all.append(e);
    }
    // The full list is filled in one addAll before the clock starts, so only the parts are timed.
    list.addAll(all);
    settle(view);

    QRandomGenerator rng(11);
    std::vector<QString> gone;
    // taken keeps the chosen indices distinct; the target is capped at listed, so the loop ends
    // even when more parts than listed nicks are asked for.
    std::vector<char> taken(std::size_t(listed), 0);
    while (int(gone.size()) < std::min(partCount, listed)) {
        const int i = int(rng.bounded(listed));
        if (!taken[std::size_t(i)]) {
            taken[std::size_t(i)] = 1;
            gone.push_back(nickAt(i));
        }
    }
    Step s;
    s.start();
    for (std::size_t i = 0; i < gone.size(); ++i) {
        list.removeFirst(gone[i]);
        if ((i + 1) % kLinesPerRead == 0)
            QCoreApplication::processEvents();
    }
    settle(view);
    s.stop();
    s.print("part flood", int(gone.size()));

    // Joins and nick changes against the same list: appends and remove-then-append.
    s.start();
    // The join flood runs partCount times, even when fewer nicks were parted.
    for (int i = 0; i < partCount; ++i) {
        const QString nick = QStringLiteral("joined%1").arg(i);
        list.add(nick);
        if ((i + 1) % kLinesPerRead == 0)
            QCoreApplication::processEvents();
    }
    settle(view);
    s.stop();
    s.print("join flood", partCount);
    s.start();
    for (int i = 0; i < partCount; ++i) {
        // The lookup is part of the timed rename; each nick "joined<i>" was added in the step
        // before.
        const int row = list.indexOf(QStringLiteral("joined%1").arg(i));
        list.removeAt(row);
        list.add(QStringLiteral("renamed%1").arg(i));
        if ((i + 1) % kLinesPerRead == 0)
            QCoreApplication::processEvents();
    }
    settle(view);
    s.stop();
    s.print("nick flood", partCount);
}

void rooms(int count)
{
    ui::RoomListPanel panel;
    panel.resize(500, 400);
    panel.show();
    settle(panel);
    // All strings are built before timing, so formatting them is not counted.
    std::vector<QString> names, users, topics;
    QRandomGenerator rng(5);
    for (int i = 0; i < count; ++i) {
        names.push_back(QStringLiteral("sala%1").arg(i));
        // bounded(1, 500) gives user counts from 1 to 499.
        users.push_back(QString::number(rng.bounded(1, 500)));
        topics.push_back(QStringLiteral("Bienvenidos a la sala %1, charla en espa\u00f1ol y m\u00fasica").arg(i));
    }
    Step s;
    s.start();
    ui::RoomListModel* model = panel.roomModel();
    for (int i = 0; i < count; ++i) {
        model->addRow(names[std::size_t(i)], users[std::size_t(i)], topics[std::size_t(i)], i % 100 == 0 ? 5 : 6);
        if ((i + 1) % kLinesPerRead == 0)
            QCoreApplication::processEvents();
    }
    // flush() is called once after the last row and before settling, inside the timed step.
    model->flush();
    settle(panel);
    s.stop();
    s.print("room list", count);

    s.start();
    int pages = 0;
    QScrollBar* bar = panel.verticalScrollBar();
    for (int v = 0; v <= bar->maximum() && pages < 400; v += std::max(1, bar->maximum() / 400), ++pages) {
        bar->setValue(v);
        panel.viewport()->repaint();
    }
    s.stop();
    s.print("  scroll pages", pages);
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen only when none is set, so a platform given in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    // Reads a positional count with a fallback; atoi returns 0 for text that is not a number, so
    // such an argument runs with zero items rather than the default.
    auto arg = [&](int at, int fallback) { return argc > at ? std::atoi(argv[at]) : fallback; };
    if (mode == "names")
        names(arg(2, 20000));
    else if (mode == "part")
        parts(arg(2, 200000), arg(3, 20000));
    else if (mode == "list")
        rooms(arg(2, 50000));
    else {
        // A missing or unknown mode prints the usage and exits with 2.
        std::fprintf(stderr, "usage: bench_lists names [nicks] | part [listed] [parts] | list [rooms]\n");
        return 2;
    }
    return 0;
}
