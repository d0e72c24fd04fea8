#include "irc/SendQueue.h"

#include <algorithm>

namespace quibra::irc {

SendQueue::SendQueue(platform::Clock& clock, QObject* context, WriteFn write)
    : clock_(clock), context_(context), write_(std::move(write))
{
}

void SendQueue::setAllowance(int burst, int intervalMs)
{
    burst_ = std::max(1, burst);
    intervalMs_ = std::max(0, intervalMs);
}

bool SendQueue::mayWriteNow()
{
    const qint64 now = clock_.elapsedMs();
    penaltyUntil_ = std::max(penaltyUntil_, now);
    return penaltyUntil_ - now <= qint64(burst_ - 1) * intervalMs_;
}

void SendQueue::charge()
{
    penaltyUntil_ = std::max(penaltyUntil_, clock_.elapsedMs()) + intervalMs_;
}

SendQueue::Result SendQueue::push(QByteArray line, bool urgent)
{
    if (urgent || (waiting_.empty() && mayWriteNow())) {
        charge();
        return write_(line) ? Result::Sent : Result::WriteFailed;
    }
    if (waiting_.size() >= kMaxWaiting)
        return Result::Refused;
    waiting_.push_back(std::move(line));
    scheduleFlush();
    return Result::Queued;
}

void SendQueue::clear()
{
    waiting_.clear();
    // The next connection starts with the whole allowance: the server counts anew.
    penaltyUntil_ = 0;
    ++generation_;
    flushScheduled_ = false;
}

void SendQueue::scheduleFlush()
{
    if (flushScheduled_ || waiting_.empty())
        return;
    flushScheduled_ = true;
    // The next line may go once the penalty clock is back inside the allowance.
    const qint64 wait = penaltyUntil_ - clock_.elapsedMs() - qint64(burst_ - 1) * intervalMs_;
    const quint64 generation = generation_;
    clock_.singleShot(int(std::max<qint64>(wait, 1)), context_, [this, generation] {
        if (generation != generation_)
            return;
        flushScheduled_ = false;
        flush();
    });
}

void SendQueue::flush()
{
    while (!waiting_.empty() && mayWriteNow()) {
        QByteArray line = std::move(waiting_.front());
        waiting_.pop_front();
        charge();
        // A failed write means the connection is gone; its close notice tells the user.
        if (!write_(line)) {
            waiting_.clear();
            return;
        }
    }
    scheduleFlush();
}

}  // namespace quibra::irc
