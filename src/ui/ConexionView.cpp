/*
 * Builds the connection dialog as a view of config::FrmConexion. Typing and clicks go to the
 * logic's setters and _Click handlers. The logic's changed signal reruns refresh, which copies
 * every value back into the widgets. While refresh runs, updating_ is set so the edit handlers do
 * not pass those copies back. logic_ is a QPointer, so each handler checks that the logic still
 * exists. Server, port, channel, "Conectar" and "Cerrar Aplicacion" sit in a group box that is
 * hidden: they hold values but never show. hideRequested only hides the dialog, while the close
 * box emits discarded.
 */
#include "ui/ConexionView.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using config::FrmConexion;

namespace {

QLineEdit* box(const char* name, QWidget* parent = nullptr)
{
    // Boxes made without a parent get one when they are added to a layout.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QListWidget* list(const char* name)
{
    auto* l = new QListWidget;
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void setText(QLineEdit* edit, const QString& text)
{
    // Setting text only when it differs keeps the cursor and selection of a box the user is typing
    // in. A refresh that returns the same text leaves that box alone.
    if (edit->text() != text)
        edit->setText(text);
}

// Redraws a list only when its lines changed, so a selection survives.
void setLines(QListWidget* l, const QStringList& lines)
{
    QStringList now;
    for (int i = 0; i < l->count(); ++i)
        now.append(l->item(i)->text());
    // The comparison is exact and in order, so a reordered list also counts as changed and is
    // rebuilt.
    if (now == lines)
        return;
    l->clear();
    l->addItems(lines);
}

}  // namespace

ConexionView::ConexionView(FrmConexion& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmConexion"));
    setWindowTitle(logic.caption());
    // Only the title and close hints are given, so the dialog has no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(14, 14, 14, 14);
    columns->setSpacing(14);

    auto* who = new QVBoxLayout;
    auto* form = new QFormLayout;
    txtNick_ = box("txtNick");
    txtNick_->setAlignment(Qt::AlignCenter);
    txtAlt_ = box("txtAlt");
    TxtPass_ = box("TxtPass");
    TxtPass_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nick :"), txtNick_);
    form->addRow(QStringLiteral("Alterno :"), txtAlt_);
    form->addRow(QStringLiteral("Pass:"), TxtPass_);
    who->addLayout(form);
    Command1_ = new QPushButton(QStringLiteral("Guardar Nick"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    // With autoDefault off, Enter in a box does not press "Guardar Nick".
    Command1_->setAutoDefault(false);
    who->addWidget(Command1_);
    Nicks_ = list("Nicks");
    who->addWidget(Nicks_, 1);
    columns->addLayout(who, 1);

    auto* where = new QVBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("Seleccione una area:")));
    List1_ = list("List1");
    where->addWidget(List1_, 1);
    where->addWidget(new QLabel(QStringLiteral("Seleccione una sala:")));
    List2_ = list("List2");
    where->addWidget(List2_, 1);
    auto* addresses = new QFormLayout;
    Text1_ = box("Text1");
    Text1_->setReadOnly(true);
    Text2_ = box("Text2");
    Text2_->setReadOnly(true);
    addresses->addRow(QStringLiteral("Servidor : "), Text1_);
    addresses->addRow(QStringLiteral("Perfiles : "), Text2_);
    where->addLayout(addresses);
    columns->addLayout(where, 1);

    // "Conexion Data": values the dialog carries but never shows.
    auto* hidden = new QGroupBox(QStringLiteral("Conexion Data"), this);
    hidden->setObjectName(QStringLiteral("ConexionData"));
    cmbServer_ = box("cmbServer", hidden);
    txtPort_ = box("txtPort", hidden);
    // The port box accepts at most four characters.
    txtPort_->setMaxLength(4);
    txtChannel_ = box("txtChannel", hidden);
    cmdOk_ = new QPushButton(QStringLiteral("Conectar"), hidden);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cerrar Aplicacion"), hidden);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    hidden->hide();

    // The edit handlers forward only user typing, and only when refresh is not running and the
    // logic still exists.
    connect(txtNick_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (logic_ && !updating_)
            logic_->setTxtNick(t);
    });
    connect(txtAlt_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (logic_ && !updating_)
            logic_->setTxtAlt(t);
    });
    connect(TxtPass_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (logic_ && !updating_)
            logic_->setTxtPass(t);
    });
    connect(txtPort_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (logic_ && !updating_)
            logic_->setTxtPort(t);
    });
    connect(Command1_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->Command1_Click();
    });
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->cmdOk_Click();
    });
    // The clicked item is turned into its row number, which is what the logic's handlers take.
    connect(List1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_)
            logic_->List1_Click(List1_->row(item));
    });
    connect(List2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_)
            logic_->List2_Click(List2_->row(item));
    });
    connect(Nicks_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_)
            logic_->Nicks_Click(Nicks_->row(item));
    });
    connect(&logic, &FrmConexion::changed, this, &ConexionView::refresh);
    // hideRequested only hides the dialog; the widgets and the logic stay.
    connect(&logic, &FrmConexion::hideRequested, this, &QWidget::hide);
    refresh();
    // The size is fixed after the first refresh. It takes the layout's hint, grown to at least 560
    // x 380 when the hint is smaller.
    setFixedSize(sizeHint().expandedTo(QSize(560, 380)));
}

void ConexionView::refresh()
{
    // Once the logic is gone, refresh leaves the widgets as they are.
    if (!logic_)
        return;
    updating_ = true;
    setText(txtNick_, logic_->txtNick());
    setText(txtAlt_, logic_->txtAlt());
    setText(TxtPass_, logic_->TxtPass());
    setText(Text1_, logic_->Text1());
    setText(Text2_, logic_->Text2());
    setText(cmbServer_, logic_->cmbServer());
    setText(txtPort_, logic_->txtPort());
    setText(txtChannel_, logic_->txtChannel());
    setLines(List1_, logic_->List1());
    setLines(List2_, logic_->List2());
    setLines(Nicks_, logic_->Nicks());
    Command1_->setEnabled(logic_->Command1Enabled());
    cmdOk_->setEnabled(logic_->cmdOkEnabled());
    updating_ = false;
}

void ConexionView::closeEvent(QCloseEvent* event)
{
    // The close box lets the window close and emits discarded, where the owner deletes the dialog
    // and its logic.
    event->accept();
    emit discarded();
}

}  // namespace quibra::ui
