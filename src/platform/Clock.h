#pragma once
// Time and timers. Logic asks the clock for timers so that tests can advance
// time by hand instead of sleeping.

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

namespace quibra::platform {

class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Timer() override = default;

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Monotonic milliseconds, for measuring how long work took.
    virtual qint64 elapsedMs() const = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Runs `action` once after `delayMs`, unless `context` is gone by then.
    virtual void singleShot(int delayMs, QObject* context, std::function<void()> action) = 0;
};

}  // namespace quibra::platform
