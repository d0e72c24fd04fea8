/*
 * Declares the Qt clock. Its only state is the elapsed timer, started at construction, that
 * elapsedMs reads.
 */
#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

namespace quibra::platform::qt {

class QtClock final : public Clock {
public:
    QtClock();
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    std::unique_ptr<Timer> createTimer() override;
    void singleShot(int delayMs, QObject* context, std::function<void()> action) override;

private:
    QElapsedTimer elapsed_;
};

}  // namespace quibra::platform::qt
