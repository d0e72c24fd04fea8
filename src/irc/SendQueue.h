#pragma once
// Paces the lines we send so that the server never sees us as a flood.
//
// Every line charges a fixed interval to a penalty clock; lines go out at once
// while the clock stays within the burst allowance of now, and wait in order
// otherwise. Urgent lines (PONG, QUIT) are written at once whatever waits, so
// a backlog of chat can never make us miss a PING.

#include "platform/Clock.h"

#include <QByteArray>
#include <QObject>

#include <deque>
#include <functional>

namespace quibra::irc {

class SendQueue {
public:
    using WriteFn = std::function<bool(const QByteArray&)>;

    // ngIRCd takes a few lines at once and then about three per second;
    // two per second after a burst of ten keeps its backlog near empty.
    static constexpr int kDefaultBurst = 10;
    static constexpr int kDefaultIntervalMs = 500;
    // Lines waiting beyond this are refused: nobody wants minutes of backlog.
    static constexpr std::size_t kMaxWaiting = 1000;

    enum class Result { Sent, Queued, Refused, WriteFailed };

    SendQueue(platform::Clock& clock, QObject* context, WriteFn write);

    void setAllowance(int burst, int intervalMs);
    Result push(QByteArray line, bool urgent);
    // Forgets waiting lines and what was sent (the connection they were meant for is gone).
    void clear();
    std::size_t waiting() const { return waiting_.size(); }

private:
    bool mayWriteNow();
    void charge();
    void flush();
    void scheduleFlush();

    platform::Clock& clock_;
    QObject* context_;
    WriteFn write_;
    std::deque<QByteArray> waiting_;
    int burst_ = kDefaultBurst;
    int intervalMs_ = kDefaultIntervalMs;
    qint64 penaltyUntil_ = 0;
    quint64 generation_ = 0;
    bool flushScheduled_ = false;
};

}  // namespace quibra::irc
