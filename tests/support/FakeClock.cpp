/*
 * Simulates time for tests: timers and single shots fire only when advance() moves the clock. They
 * fire in order of due time, and for equal times in the order they were scheduled. Each FakeTimer
 * registers itself in its clock's timers_ list, while single shots are kept in shots_. fireNext()
 * runs the single earliest entry up to a limit, and advance() repeats it until nothing more is
 * due.
 */
#include "support/FakeClock.h"

#include <algorithm>

namespace quibra::test {

class FakeTimer final : public platform::Timer {
public:
    explicit FakeTimer(FakeClock& clock) : clock_(&clock) { clock_->timers_.push_back(this); }
    // The clock's destructor clears clock_ in every timer still alive, so a timer that outlives
    // its clock skips the list removal.
    ~FakeTimer() override
    {
        if (clock_)
            clock_->timers_.remove(this);
    }
    void start(int intervalMs) override
    {
        interval_ = intervalMs;
        active_ = true;
        // Starting again reschedules from the current time and takes a new sequence number, so the
        // timer is ordered after anything already due at the same instant.
        due_ = clock_->elapsed_ + intervalMs;
        seq_ = ++clock_->seq_;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }
    void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }

    void fire()
    {
        if (singleShot_) {
            active_ = false;
        } else {
            // A repeating timer moves on by at least 1 ms, so one with interval 0 fires at
            // successive milliseconds instead of forever at one instant: started at 100 ms, it
            // fires at 100, 101, 102 and so on.
            due_ += std::max(1, interval_);
            seq_ = ++clock_->seq_;
        }
        // The state is updated before the signal, so a stop() or start() from a handler stands.
        emit timeout();
    }

    FakeClock* clock_;
    int interval_ = 0;
    bool active_ = false;
    bool singleShot_ = false;
    qint64 due_ = 0;
    quint64 seq_ = 0;
};

FakeClock::FakeClock() : start_(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0))) {}

FakeClock::~FakeClock()
{
    for (FakeTimer* t : timers_)
        t->clock_ = nullptr;
}

std::unique_ptr<platform::Timer> FakeClock::createTimer()
{
    return std::make_unique<FakeTimer>(*this);
}

void FakeClock::singleShot(int delayMs, QObject* context, std::function<void()> action)
{
    // Negative delays count as zero. hasContext records that a context was given, so the shot is
    // skipped later if that context then reads as null.
    shots_.push_back({elapsed_ + std::max(0, delayMs), ++seq_, context, context != nullptr, std::move(action)});
}

bool FakeClock::fireNext(qint64 limit)
{
    auto best = shots_.end();
    FakeTimer* bestTimer = nullptr;
    // Starting from limit + 1 with sequence 0 admits only entries due at or before limit; ties go
    // to the lower sequence, which is the entry scheduled earlier.
    qint64 due = limit + 1;
    quint64 seq = 0;
    for (auto it = shots_.begin(); it != shots_.end(); ++it) {
        if (it->due < due || (it->due == due && it->seq < seq)) {
            best = it;
            due = it->due;
            seq = it->seq;
        }
    }
    for (FakeTimer* t : timers_) {
        if (t->active_ && (t->due_ < due || (t->due_ == due && t->seq_ < seq))) {
            bestTimer = t;
            // A timer that beats the best shot clears it, so best points at a shot only when no
            // timer won.
            best = shots_.end();
            due = t->due_;
            seq = t->seq_;
        }
    }
    if (due > limit)
        return false;
    elapsed_ = std::max(elapsed_, due);
    if (bestTimer) {
        bestTimer->fire();
        return true;
    }
    // The shot leaves the list before its action runs, so an action that schedules further shots
    // cannot disturb the iterator.
    Shot shot = std::move(*best);
    shots_.erase(best);
    if (!shot.hasContext || shot.context)
        shot.action();
    return true;
}

void FakeClock::advance(qint64 ms)
{
    // A negative ms moves nothing, and entries that handlers add are fired too if they fall due by
    // target.
    const qint64 target = elapsed_ + std::max<qint64>(0, ms);
    while (fireNext(target)) {
    }
    elapsed_ = std::max(elapsed_, target);  // a handler may have advanced further
}

}  // namespace quibra::test
