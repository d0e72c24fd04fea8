/*
 * Builds the robot panel over an app::Robot. Its buttons call Robot's abrir, iniciar, detener and
 * limpiar, and picking a list row calls select. Robot's linesChanged and selectionChanged signals
 * redraw the list and its current row under a signal blocker, so redrawing never calls select. The
 * X button runs the back callback passed in.
 */
#include "ui/RobotView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quibra::ui {

namespace {

QPushButton* button(const char* name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // A button with an empty tip gets no tooltip.
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

}  // namespace

RobotView::RobotView(app::Robot& robot, std::function<void()> back, QWidget* parent)
    : QWidget(parent), robot_(robot)
{
    setObjectName(QStringLiteral("robotPanel"));
    abrir_ = button("Command5", QStringLiteral("Abrir"), QStringLiteral("Abre archivo de  texto/ Open Text file"));
    iniciar_ = button("Command24", QStringLiteral("Iniciar"), QStringLiteral("Inicia Robot/Start Robot"));
    detener_ = button("Command25", QStringLiteral("Detener"), QStringLiteral("Detener Robot/Stop Robot"));
    limpiar_ = button("Command23", QStringLiteral("Limpiar"), QStringLiteral("Limpiar Robot/ Cleaning Robot"));
    back_ = button("Command6", QStringLiteral("X"), QString());
    // The box and "Insertar" are part of the panel, with nothing bound to them.
    auto* insertar = button("Command1", QStringLiteral("Insertar"), QString());
    auto* text1 = new QLineEdit;
    text1->setObjectName(QStringLiteral("Text1"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("List1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);

    auto* top = new QHBoxLayout;
    top->addWidget(abrir_);
    top->addWidget(text1, 1);
    top->addWidget(insertar);
    top->addWidget(back_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(iniciar_);
    bottom->addWidget(detener_);
    bottom->addWidget(limpiar_);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    connect(abrir_, &QPushButton::clicked, this, [this] { robot_.abrir(); });
    connect(iniciar_, &QPushButton::clicked, this, [this] { robot_.iniciar(); });
    connect(detener_, &QPushButton::clicked, this, [this] { robot_.detener(); });
    connect(limpiar_, &QPushButton::clicked, this, [this] { robot_.limpiar(); });
    // The callback is moved into the lambda; an empty one makes X do nothing.
    connect(back_, &QPushButton::clicked, this, [back = std::move(back)] {
        if (back)
            back();
    });
    // Iniciar goes on after the entry the user picks.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { robot_.select(row); });
    connect(&robot_, &app::Robot::linesChanged, this, &RobotView::refreshLines);
    connect(&robot_, &app::Robot::selectionChanged, this, &RobotView::refreshSelection);
    refreshLines();
}

void RobotView::refreshLines()
{
    // Blocked, because clearing and refilling the list changes the current row and would send
    // those rows to robot_.select.
    const QSignalBlocker blocker(list_);
    list_->clear();
    list_->addItems(robot_.lines());
    // After a refill the selection comes from Robot, not from whatever row the list had before.
    refreshSelection(robot_.selected());
}

void RobotView::refreshSelection(int index)
{
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(index);
    // A negative index means no entry: setCurrentRow then leaves no current row and the selection
    // is cleared. Any other index is scrolled into view.
    if (index < 0)
        list_->clearSelection();
    else
        list_->scrollToItem(list_->item(index));
}

}  // namespace quibra::ui
