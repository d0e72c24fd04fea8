/*
 * Builds the whois window from read-only boxes and a room list, refilling them from
 * services::FrmWhois whenever it reports a change. A click on a room is passed back to the logic
 * by row number. The logic is held by QPointer, so once the logic is gone, refreshes and clicks do
 * nothing.
 */
#include "ui/WhoisDialog.h"

#include "ui/PlainText.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

namespace quibra::ui {

namespace {

const QString kBoxStyle = QStringLiteral("background-color: #404040; color: white; font-weight: bold;");

// The box has no parent at first; adding it to the form layout gives it the dialog as its parent.
QLineEdit* makeBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(kBoxStyle);
    return box;
}

}  // namespace

WhoisDialog::WhoisDialog(services::FrmWhois& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      logic_(&logic),
      text4_(makeBox(QStringLiteral("Text4"))),
      text5_(makeBox(QStringLiteral("Text5"))),
      text1_(makeBox(QStringLiteral("Text1"))),
      list1_(new QListWidget),
      text3_(makeBox(QStringLiteral("Text3")))
{
    setObjectName(QStringLiteral("frmWhois"));
    setModal(false);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setStyleSheet(kBoxStyle);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Ip:"), text4_);
    form->addRow(QStringLiteral("Estado:"), text5_);
    form->addRow(QStringLiteral("Cliente:"), text1_);
    form->addRow(QStringLiteral("Canales:"), list1_);
    form->addRow(QStringLiteral("Servidor:"), text3_);
    connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // This checks `logic_` because the logic may go away while the dialog stays open.
        if (logic_ && item)
            logic_->List1_Click(list1_->row(item));
    });
    connect(&logic, &services::FrmWhois::changed, this, &WhoisDialog::refresh);
    connect(&logic, &services::FrmWhois::showRequested, this, &WhoisDialog::bringUp);
    // This fills the boxes before the first `changed` signal arrives.
    refresh();
    setFixedSize(360, 300);
}

void WhoisDialog::bringUp()
{
    show();
    raise();
}

void WhoisDialog::refresh()
{
    if (!logic_)
        return;
    // Everything here comes from the server: plain text, one line.
    text4_->setText(shownPlain(logic_->Text4()));
    text5_->setText(shownPlain(logic_->Text5()));
    text1_->setText(shownPlain(logic_->Text1()));
    text3_->setText(shownPlain(logic_->Text3()));
    // Putting the cursor at 0 shows the start of text that is too long for the box.
    for (QLineEdit* box : {text4_, text5_, text1_, text3_})
        box->setCursorPosition(0);
    // The list is rebuilt in the logic's order, so the row passed to List1_Click is the room's
    // position in List1().
    list1_->clear();
    for (const QString& room : logic_->List1()) {
        auto* item = new QListWidgetItem(shownPlain(room), list1_);
        item->setTextAlignment(Qt::AlignCenter);
    }
    setWindowTitle(shownPlain(logic_->caption()));
}

QString WhoisDialog::realName() const
{
    // This returns the shown text, which is the result of shownPlain and not the server's raw
    // text.
    return text1_->text();
}

QStringList WhoisDialog::rooms() const
{
    QStringList out;
    for (int i = 0; i < list1_->count(); ++i)
        out.append(list1_->item(i)->text());
    return out;
}

}  // namespace quibra::ui
