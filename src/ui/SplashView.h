#pragma once
// The splash window: black, fixed size, centred, the loading progress.

#include "app/FrmInicio.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quibra::ui {

class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(app::FrmInicio& logic, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    app::FrmInicio& logic_;
    QLabel* label_;
    QProgressBar* progress_;
};

}  // namespace quibra::ui
