/*
 * Provides the Clock interface through Qt: wall-clock time, milliseconds counted by a monotonic
 * elapsed timer since construction, and timers that relay QTimer's timeout through the Timer
 * interface. Timers and single shots both use Qt::PreciseTimer.
 */
#include "platform/qt/QtClock.h"

#include <QTimer>

namespace quibra::platform::qt {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        // Relays QTimer's timeout through the Timer interface's own signal.
        connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }
    void setSingleShot(bool singleShot) override { timer_.setSingleShot(singleShot); }

private:
    QTimer timer_;
};

}  // namespace

QtClock::QtClock()
{
    // elapsedMs counts from here, so it measures time since the clock was built, unaffected by
    // changes to the wall clock.
    elapsed_.start();
}

QDateTime QtClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 QtClock::elapsedMs() const
{
    return elapsed_.elapsed();
}

std::unique_ptr<Timer> QtClock::createTimer()
{
    return std::make_unique<QtTimer>();
}

void QtClock::singleShot(int delayMs, QObject* context, std::function<void()> action)
{
    // Through Qt, the action runs in the thread of `context`, and it is dropped if `context` is
    // destroyed before the delay ends.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, context, std::move(action));
}

}  // namespace quibra::platform::qt
