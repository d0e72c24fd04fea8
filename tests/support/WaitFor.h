#pragma once
// Runs the event loop until a condition holds or the time is up. For tests
// that talk to real servers only.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace quibra::test {

template <typename Predicate>
bool waitFor(Predicate&& done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace quibra::test
