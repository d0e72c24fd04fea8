/*
 * Builds the operator tools dialog over FrmOperador. Edits in the boxes, button clicks and clicks
 * in the lists are forwarded to the logic. The logic's changed signal runs refresh, which pulls
 * every box, both lists and the ban-removal button's state back from the logic. showRequested
 * brings the dialog forward after a refresh and closeRequested hides it. A close by the user is
 * accepted and passed on to the logic's close().
 */
#include "ui/OperadorView.h"

#include "ui/PlainText.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using services::FrmOperador;

namespace {

QPushButton* makeButton(const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Enter in a box must not press a button behind the user's back.
    button->setAutoDefault(false);
    return button;
}

// Shows `items`, with the remembered entry selected when there is one.
void fillList(QListWidget* list, const QStringList& items, int remembered, const QString& rememberedText)
{
    // Blocking signals keeps clear and setCurrentRow from emitting selection signals while the
    // list is rebuilt.
    QSignalBlocker block(list);
    list->clear();
    for (const QString& item : items)
        list->addItem(shownPlain(item));
    // The remembered row is selected only when its text is non-empty and the index lies inside the
    // new list; for example, remembered 3 with two items selects nothing.
    if (!rememberedText.isEmpty() && remembered >= 0 && remembered < list->count())
        list->setCurrentRow(remembered);
}

void setBox(QLineEdit* box, const QString& text)
{
    // Only when it differs: rewriting would move the cursor of someone typing.
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

// The flags give title, close and minimize buttons but no maximize; MSWindowsFixedSizeDialogHint
// asks Windows for a fixed-size frame.
OperadorView::OperadorView(FrmOperador& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      logic_(&logic)
{
    setObjectName(QStringLiteral("frmOperador"));
    setWindowTitle(QStringLiteral("Moderar Canal"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto* top = new QGroupBox;
    top->setObjectName(QStringLiteral("Frame1"));
    auto* topLayout = new QGridLayout(top);
    text1_ = new QLineEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAlignment(Qt::AlignCenter);
    QFont bold = text1_->font();
    bold.setBold(true);
    text1_->setFont(bold);
    operadores_ = makeButton(QStringLiteral("Operadores"), QStringLiteral("cmdOperadores"));
    banear_ = makeButton(QStringLiteral("Banear"), QStringLiteral("cmdBanear"));
    expulsar_ = makeButton(QStringLiteral("Expulsar"), QStringLiteral("cmdExpulsar"));
    topLayout->addWidget(new QLabel(QStringLiteral("Usuario:")), 0, 0);
    topLayout->addWidget(text1_, 0, 1, 1, 2);
    topLayout->addWidget(operadores_, 1, 0);
    topLayout->addWidget(banear_, 1, 1);
    topLayout->addWidget(expulsar_, 1, 2);
    layout->addWidget(top);

    auto* lists = new QHBoxLayout;
    auto* left = new QGroupBox;
    left->setObjectName(QStringLiteral("Frame2"));
    auto* leftLayout = new QVBoxLayout(left);
    list1_ = new QListWidget;
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setFixedHeight(120);
    remover1_ = makeButton(QStringLiteral("Remover"), QStringLiteral("cmdRemover1"));
    leftLayout->addWidget(list1_);
    leftLayout->addWidget(remover1_);
    auto* right = new QGroupBox;
    right->setObjectName(QStringLiteral("Frame3"));
    auto* rightLayout = new QVBoxLayout(right);
    list2_ = new QListWidget;
    list2_->setObjectName(QStringLiteral("List2"));
    list2_->setFixedHeight(120);
    remover2_ = makeButton(QStringLiteral("Remover"), QStringLiteral("cmdRemover2"));
    rightLayout->addWidget(list2_);
    rightLayout->addWidget(remover2_);
    lists->addWidget(left);
    lists->addWidget(right);
    layout->addLayout(lists);

    auto* bottom = new QGroupBox;
    bottom->setObjectName(QStringLiteral("Frame4"));
    auto* bottomLayout = new QGridLayout(bottom);
    text2_ = new QLineEdit;
    text2_->setObjectName(QStringLiteral("Text2"));
    text3_ = new QLineEdit;
    text3_->setObjectName(QStringLiteral("Text3"));
    invitar_ = makeButton(QStringLiteral("Invitar"), QStringLiteral("cmdInvitar"));
    bottomLayout->addWidget(new QLabel(QStringLiteral("Invitar a :")), 0, 0);
    bottomLayout->addWidget(text2_, 0, 1);
    bottomLayout->addWidget(new QLabel(QStringLiteral("Canal:")), 1, 0);
    bottomLayout->addWidget(text3_, 1, 1);
    // The invite button spans both rows of the bottom grid, beside the invite box and the channel
    // box.
    bottomLayout->addWidget(invitar_, 0, 2, 2, 1);
    layout->addWidget(bottom);

    // textEdited fires only for the user's edits, so the setBox calls in refresh never come back
    // here; that is why the boxes need no updating_ guard.
    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_)
            logic_->setText1(text);
    });
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_)
            logic_->setText2(text);
    });
    connect(text3_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_)
            logic_->setText3(text);
    });
    // Connects a button to a FrmOperador member with no arguments; logic_ is checked at click time
    // because the QPointer turns null if the logic is destroyed.
    auto forward = [this](QPushButton* button, void (FrmOperador::*action)()) {
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (logic_)
                (logic_.data()->*action)();
        });
    };
    forward(operadores_, &FrmOperador::Operadores_Click);
    forward(banear_, &FrmOperador::Banear_Click);
    forward(expulsar_, &FrmOperador::Expulsar_Click);
    forward(invitar_, &FrmOperador::Invitar_Click);
    forward(remover1_, &FrmOperador::RemoverOperador_Click);
    forward(remover2_, &FrmOperador::RemoverBan_Click);
    // itemClicked reports only clicks on an existing item; the row passed on matches the logic's
    // list because fillList adds the entries in the same order.
    connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_ && item)
            logic_->List1_Click(list1_->row(item));
    });
    connect(list2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_ && item)
            logic_->List2_Click(list2_->row(item));
    });

    connect(&logic, &FrmOperador::changed, this, &OperadorView::refresh);
    connect(&logic, &FrmOperador::showRequested, this, &OperadorView::bringUp);
    connect(&logic, &FrmOperador::closeRequested, this, &QWidget::hide);
    refresh();
    // The dialog is fixed at its size hint, widened to at least 400 pixels; the zero height lets
    // the hint's height stand.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));
}

void OperadorView::bringUp()
{
    // Refreshing first makes the dialog appear with the logic's current values.
    refresh();
    show();
    raise();
    activateWindow();
}

void OperadorView::refresh()
{
    if (!logic_)
        return;
    setBox(text1_, logic_->Text1());
    setBox(text2_, logic_->Text2());
    setBox(text3_, logic_->Text3());
    // Both lists are rebuilt on every change signal, even one that touched only a box.
    fillList(list1_, logic_->List1(), logic_->list1Index(), logic_->list1Text());
    fillList(list2_, logic_->List2(), logic_->list2Index(), logic_->list2Text());
    // Only the ban-removal button's enabled state comes from the logic; the other buttons are
    // never disabled here.
    remover2_->setEnabled(logic_->remover2Enabled());
}

void OperadorView::closeEvent(QCloseEvent* event)
{
    // Closing unloads the window: the lists of what was done are forgotten.
    event->accept();
    if (logic_)
        logic_->close();
}

}  // namespace quibra::ui
