#include "ui/WhoisDialog.h"

#include "ui/PlainText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace quibra::ui {

WhoisDialog::WhoisDialog(QWidget* parent)
    : QDialog(parent),
      realName_(new QLabel),
      server_(new QLabel),
      userHost_(new QLabel),
      registered_(new QLabel(QStringLiteral("No Disponible"))),
      rooms_(new QListWidget)
{
    setObjectName(QStringLiteral("frmWhois"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre:"), realName_);
    form->addRow(QStringLiteral("Servidor:"), server_);
    form->addRow(QStringLiteral("Usuario:"), userHost_);
    form->addRow(QStringLiteral("Registrado:"), registered_);
    form->addRow(QStringLiteral("Salas:"), rooms_);
    for (QLabel* l : {realName_, server_, userHost_, registered_})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(380, 320);
}

void WhoisDialog::showResult(const irc::ReplyEvents::Whois& w)
{
    // Received text: shown as plain text, never as markup.
    for (QLabel* l : {realName_, server_, userHost_, registered_})
        l->setTextFormat(Qt::PlainText);
    realName_->setText(shownPlain(w.WhoRealName));
    server_->setText(shownPlain(w.WhoServer));
    userHost_->setText(shownPlain(w.WhoUserHost));
    registered_->setText(shownPlain(w.WhoRegistered));
    rooms_->clear();
    for (const QString& room : w.WhoChannels.split(QStringLiteral(" | "), Qt::SkipEmptyParts))
        rooms_->addItem(shownPlain(room.trimmed()));
    setWindowTitle(QStringLiteral("Quien es ") + w.WhoNick);
    show();
    raise();
}

QString WhoisDialog::realName() const
{
    return realName_->text();
}

QStringList WhoisDialog::rooms() const
{
    QStringList out;
    for (int i = 0; i < rooms_->count(); ++i)
        out.append(rooms_->item(i)->text());
    return out;
}

}  // namespace quibra::ui
