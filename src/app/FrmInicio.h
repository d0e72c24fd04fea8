#pragma once
// The splash: counts to 100 in steps of 100 ms, then the main window shows.

#include "platform/Clock.h"

#include <QObject>

#include <memory>

namespace quibra::app {

class FrmInicio : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 100;

    explicit FrmInicio(platform::Clock& clock, QObject* parent = nullptr);

    void start();
    // The user closed the splash before it ended.
    void closeEarly();
    int progress() const { return progress_; }
    QString label() const { return QStringLiteral("Cargando ") + QString::number(progress_) + QStringLiteral(" % "); }
    bool isDone() const { return done_; }

signals:
    void progressed();
    // Hide the splash and show the main window.
    void finished();
    // The user closed the splash before it ended (after finished()).
    void closedEarly();

private:
    void tick();
    void finish();

    std::unique_ptr<platform::Timer> timer_;
    int progress_ = 0;
    bool done_ = false;
};

}  // namespace quibra::app
