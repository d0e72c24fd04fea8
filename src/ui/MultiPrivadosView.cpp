/*
 * Builds the multi-private sender's dialog over FrmMultiPrivados and keeps the two in step both
 * ways. Edits and clicks on the widgets go to the logic through its setters and click handlers.
 * The logic's signals come back to the refresh methods. Those methods rewrite the widgets with
 * updating_ set, so the widgets' own change signals do not echo the value back. Closing only hides
 * the dialog and tells the logic it was closed.
 */
#include "ui/MultiPrivadosView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quibra::ui {

using services::FrmMultiPrivados;

namespace {

// Builds one side button. With autoDefault off, Enter pressed in the dialog does not fire
// whichever button last had the focus.
QPushButton* button(const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

MultiPrivadosView::MultiPrivadosView(FrmMultiPrivados& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmMultiPrivados"));
    setWindowTitle(logic.caption());
    // CustomizeWindowHint with only the title and close hints leaves the frame without minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    // The dialog is pinned to its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(frame);
    Text1_ = new QLineEdit;
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setToolTip(QStringLiteral("Tu Mensaje/Your Message"));
    frameLayout->addWidget(Text1_);
    layout->addWidget(frame);

    auto* middle = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    actualizarSala_ = button("cmdActualizarSala", QStringLiteral("Actualizar Sala Principal"),
                             QStringLiteral("Actualiza usuarios sala Principal/Update Principal Room sers"));
    actualizarTodos_ = button("cmdActualizarTodos", QStringLiteral("Actualizar Todos"),
                              QStringLiteral("Actualiza usuarios todas las ventana/Update all windows users"));
    seleccionarTodos_ = button("cmdSeleccionarTodos", QStringLiteral("Seleccionar Todos"),
                               QStringLiteral("Todos los Usuarios/All enable"));
    seleccionarNinguno_ = button("cmdSeleccionarNinguno", QStringLiteral("Seleccionar Ninguno"),
                                 QStringLiteral("Deshabilitar todos/All disable "));
    enviarMensajes_ = button("cmdEnviarMensajes", QStringLiteral("Enviar Mensajes"),
                             QStringLiteral("Enviar Mensaje/Send Message"));
    for (QPushButton* b : {actualizarSala_, actualizarTodos_, seleccionarTodos_, seleccionarNinguno_, enviarMensajes_})
        buttons->addWidget(b);
    Combo1_ = new QComboBox;
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    // Editable so a pause can be typed in, while NoInsert keeps typed values out of the item list;
    // typed text still reaches the logic through currentTextChanged.
    Combo1_->setEditable(true);
    Combo1_->setInsertPolicy(QComboBox::NoInsert);
    Combo1_->addItems(FrmMultiPrivados::Combo1Items());
    Combo1_->setToolTip(QStringLiteral("Tiempo entre Mensage / Message between time"));
    buttons->addWidget(Combo1_);
    buttons->addStretch(1);
    middle->addLayout(buttons);

    ListView1_ = new QTreeWidget;
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setHeaderLabels({QStringLiteral("Usuarios")});
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setFixedSize(220, 260);
    middle->addWidget(ListView1_);
    layout->addLayout(middle);

    Progreso_ = new QProgressBar;
    Progreso_->setObjectName(QStringLiteral("Progreso"));
    Progreso_->setMinimum(0);
    Progreso_->setTextVisible(false);
    layout->addWidget(Progreso_);

    // textEdited fires only for the user's edits and not for setText, so refreshText1 never lands
    // here; updating_ is a second guard.
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_ && !updating_)
            logic_->setText1(text);
    });
    // currentTextChanged does fire on setCurrentText, so the updating_ guard is what keeps
    // refreshCombo1 from writing the value back to the logic.
    connect(Combo1_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (logic_ && !updating_)
            logic_->setCombo1(text);
    });
    // itemChanged also fires for the check states set in refreshList and refreshRow; updating_
    // filters those out, so only the user's ticks reach setTicked, keyed by row index.
    connect(ListView1_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (logic_ && !updating_)
            logic_->setTicked(ListView1_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(actualizarSala_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->actualizarSalaPrincipalClicked();
    });
    connect(actualizarTodos_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->actualizarTodosClicked();
    });
    connect(seleccionarTodos_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->seleccionarTodosClicked();
    });
    connect(seleccionarNinguno_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->seleccionarNingunoClicked();
    });
    connect(enviarMensajes_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->enviarMensajesClicked();
    });

    // From here on the logic drives the view: a whole-list rebuild, one row's tick, the progress
    // and send state, and the two input values.
    connect(&logic, &FrmMultiPrivados::listChanged, this, &MultiPrivadosView::refreshList);
    connect(&logic, &FrmMultiPrivados::rowChanged, this, &MultiPrivadosView::refreshRow);
    connect(&logic, &FrmMultiPrivados::stateChanged, this, &MultiPrivadosView::refreshState);
    connect(&logic, &FrmMultiPrivados::text1Changed, this, &MultiPrivadosView::refreshText1);
    connect(&logic, &FrmMultiPrivados::combo1Changed, this, &MultiPrivadosView::refreshCombo1);
    connect(&logic, &FrmMultiPrivados::showRequested, this, [this] {
        show();
        raise();
        activateWindow();
    });
    refreshText1();
    refreshCombo1();
    refreshList();
    refreshState();
}

void MultiPrivadosView::refreshList()
{
    if (!logic_)
        return;
    updating_ = true;
    // Rebuilds from scratch, so the current selection is lost; items are gathered first and added
    // in one call.
    ListView1_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(logic_->ListView1().size());
    for (const FrmMultiPrivados::Row& row : logic_->ListView1()) {
        auto* item = new QTreeWidgetItem(QStringList{row.nick});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    ListView1_->addTopLevelItems(items);
    updating_ = false;
}

void MultiPrivadosView::refreshRow(int row)
{
    // Ignores a row outside the logic's list or one the widget does not hold; only the tick box is
    // updated, not the nick.
    if (!logic_ || row < 0 || row >= logic_->ListView1().size())
        return;
    QTreeWidgetItem* item = ListView1_->topLevelItem(row);
    if (!item)
        return;
    updating_ = true;
    item->setCheckState(0, logic_->ListView1()[row].ticked ? Qt::Checked : Qt::Unchecked);
    updating_ = false;
}

void MultiPrivadosView::refreshState()
{
    if (!logic_)
        return;
    // Maximum is set before value because QProgressBar ignores a value outside its current range.
    Progreso_->setMaximum(logic_->progressMaximum());
    Progreso_->setValue(logic_->progressValue());
    enviarMensajes_->setEnabled(logic_->sendEnabled());
}

void MultiPrivadosView::refreshText1()
{
    // Skipped when the box already shows the text, so the caret stays where the user left it.
    if (!logic_ || Text1_->text() == logic_->Text1())
        return;
    updating_ = true;
    Text1_->setText(logic_->Text1());
    updating_ = false;
}

void MultiPrivadosView::refreshCombo1()
{
    if (!logic_ || Combo1_->currentText() == logic_->Combo1())
        return;
    updating_ = true;
    Combo1_->setCurrentText(logic_->Combo1());
    updating_ = false;
}

void MultiPrivadosView::closeEvent(QCloseEvent* event)
{
    // With ignore() the dialog is not closed in Qt's sense, only hidden, so the same object can be
    // shown again on showRequested.
    hide();
    event->ignore();
    // A run ends with its window.
    if (logic_)
        logic_->closed();
}

}  // namespace quibra::ui
