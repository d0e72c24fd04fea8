/*
 * Shows the answering machine's template and on/off switch in a dialog that does not block other
 * windows. Editing the box calls setText1, and toggling the switch calls setActive. The logic's
 * text1Changed and switchChanged signals come back through refreshText and refreshSwitch. Those
 * two set updating_ so their own writes are not sent back. The box uses \n line ends and the logic
 * uses \r\n, so text is converted each way.
 */
#include "ui/ContestadorView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using conversations::Contestador;

namespace {

// The box edits with plain line feeds; the template keeps CR LF.
QString forBox(const QString& text)
{
    // For example, "Hola\r\n(USUARIO)" becomes "Hola\n(USUARIO)" for the box.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromBox(const QString& text)
{
    return QString(text).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

ContestadorView::ContestadorView(Contestador& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmContestador"));
    setWindowTitle(QStringLiteral("Contestadora"));
    setModal(false);
    resize(420, 260);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto* hint = new QLabel(QStringLiteral("(USUARIO) es el nick de quien te escribe y (HORA) la hora actual."));
    hint->setObjectName(QStringLiteral("contestadorHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    box_ = new QPlainTextEdit;
    box_->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(box_, 1);

    auto* row = new QHBoxLayout;
    switch_ = new QCheckBox;
    switch_->setObjectName(QStringLiteral("Check1"));
    accept_ = new QPushButton(QStringLiteral("Aceptar"));
    accept_->setObjectName(QStringLiteral("Command1"));
    accept_->setAutoDefault(false);
    row->addWidget(switch_, 1);
    row->addWidget(accept_);
    layout->addLayout(row);

    // textChanged also fires on setPlainText. updating_ is what stops refreshText's own write from
    // going back to the logic as an edit.
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        if (logic_ && !updating_)
            logic_->setText1(fromBox(box_->toPlainText()));
    });
    // toggled also fires on setChecked, so refreshSwitch is guarded the same way.
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
        if (logic_ && !updating_)
            logic_->setActive(on);
    });
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->accept();
    });
    connect(&logic, &Contestador::text1Changed, this, &ContestadorView::refreshText);
    connect(&logic, &Contestador::switchChanged, this, &ContestadorView::refreshSwitch);
    connect(&logic, &Contestador::showRequested, this, [this] {
        // Raising and activating after show brings an already open dialog to the front as well.
        show();
        raise();
        activateWindow();
    });
    connect(&logic, &Contestador::hideRequested, this, &QWidget::hide);
    refreshText();
    refreshSwitch();
}

void ContestadorView::refreshText()
{
    if (!logic_)
        return;
    const QString text = forBox(logic_->Text1());
    // An unchanged text is skipped so the user's cursor is not reset.
    if (box_->toPlainText() == text)
        return;
    updating_ = true;
    box_->setPlainText(text);
    updating_ = false;
}

void ContestadorView::refreshSwitch()
{
    if (!logic_)
        return;
    updating_ = true;
    switch_->setChecked(logic_->isActive());
    switch_->setText(logic_->switchCaption());
    updating_ = false;
}

void ContestadorView::closeEvent(QCloseEvent* event)
{
    // Hidden, never destroyed: the template and the switch stay for the run.
    hide();
    // Ignoring the event keeps the dialog from closing after the hide.
    event->ignore();
}

}  // namespace quibra::ui
