#pragma once
// A clock that moves only when the test advances it. Timers and single shots
// fire in order of their due time as the clock passes it.

#include "platform/Clock.h"

#include <QPointer>

#include <list>

namespace quibra::test {

class FakeTimer;

class FakeClock final : public platform::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    QDateTime now() const override { return start_.addMSecs(elapsed_); }
    qint64 elapsedMs() const override { return elapsed_; }
    std::unique_ptr<platform::Timer> createTimer() override;
    void singleShot(int delayMs, QObject* context, std::function<void()> action) override;

    // Moves time forward, firing everything that falls due on the way.
    void advance(qint64 ms);
    // Fires what is due now (zero-delay continuations).
    void runDue() { advance(0); }
    void setNow(const QDateTime& now) { start_ = now.addMSecs(-elapsed_); }
    std::size_t pendingSingleShots() const { return shots_.size(); }

private:
    friend class FakeTimer;
    struct Shot {
        qint64 due;
        quint64 seq;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> action;
    };
    bool fireNext(qint64 limit);

    QDateTime start_;
    qint64 elapsed_ = 0;
    quint64 seq_ = 0;
    std::list<Shot> shots_;
    std::list<FakeTimer*> timers_;
};

}  // namespace quibra::test
