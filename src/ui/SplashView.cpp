/*
 * Shows FrmInicio's loading progress in a frameless, fixed-size tool window centred on the primary
 * screen. The label and the bar are refreshed from the logic on every progressed signal, and the
 * window hides when the logic sends finished. Closing the window by hand tells the logic to stop
 * early.
 */
#include "ui/SplashView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace quibra::ui {

SplashView::SplashView(app::FrmInicio& logic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      logic_(logic),
      label_(new QLabel),
      progress_(new QProgressBar)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Quibra Ravude"));
    // The size is fixed before centring, so rect() already has its final size when the position is
    // worked out.
    setFixedSize(420, 240);
    setStyleSheet(QStringLiteral("QWidget#frmInicio { background: black; }"
                                 "QLabel { color: white; }"
                                 "QLabel#logo { color: #6fa0ff; font-size: 34px; font-weight: bold; }"
                                 "QProgressBar { background: #202020; border: none; max-height: 4px; }"
                                 "QProgressBar::chunk { background: #3d6fd6; }"));
    auto* logo = new QLabel(QStringLiteral("Quibra"));
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignCenter);
    auto* greeting = new QLabel(QStringLiteral("Bienvenido al chat"));
    greeting->setAlignment(Qt::AlignCenter);
    label_->setAlignment(Qt::AlignCenter);
    progress_->setObjectName(QStringLiteral("Progreso"));
    // The bar runs from 0 to 100, and the logic's progress is set into it unchanged.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(logo);
    layout->addWidget(greeting);
    layout->addStretch();
    layout->addWidget(label_);
    layout->addWidget(progress_);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(&logic_, &app::FrmInicio::progressed, this, [this] {
        label_->setText(logic_.label());
        progress_->setValue(logic_.progress());
    });
    connect(&logic_, &app::FrmInicio::finished, this, &QWidget::hide);
    // The label shows the logic's first text before any progress arrives.
    label_->setText(logic_.label());
}

void SplashView::closeEvent(QCloseEvent* event)
{
    // The logic hears of a close by the user; the event is always accepted.
    logic_.closeEarly();
    event->accept();
}

}  // namespace quibra::ui
