/*
 * Builds the founder identification dialog as three labelled line edits and a button over an
 * FrmIdentifica object. Text the user types is pushed into the logic field by field, and the
 * button calls identificarmeClicked. The logic's changed signal copies its three texts back into
 * the boxes. showLoaded is the entry point: it runs the logic's Form_Load only when the dialog is
 * not already on screen, then shows and raises it. The logic is held by QPointer, so every call is
 * skipped once it is destroyed.
 */
#include "ui/IdentificaView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using services::FrmIdentifica;

IdentificaView::IdentificaView(FrmIdentifica& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("FrmIdentifica"));
    setWindowTitle(QStringLiteral("Identificacion Fundador"));
    // The fixed-size hint gives a thin, non-resizable border on Windows; the layout constraint
    // below fixes the size elsewhere.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    // The bold font is set on the dialog, so every label, box and the button inherit it.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Each call appends a caption and then its box, so the call order sets the screen order: the
    // Text3 field comes first, above Text1 and Text2.
    auto addField = [&](const QString& label, const QString& name) {
        auto* caption = new QLabel(label);
        caption->setAlignment(Qt::AlignCenter);
        auto* box = new QLineEdit;
        box->setObjectName(name);
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumWidth(200);
        layout->addWidget(caption);
        layout->addWidget(box);
        return box;
    };
    text3_ = addField(QStringLiteral("Bots de Red"), QStringLiteral("Text3"));
    text1_ = addField(QStringLiteral("Nombre:"), QStringLiteral("Text1"));
    text2_ = addField(QStringLiteral("Contrase\u00f1a:"), QStringLiteral("Text2"));
    text2_->setEchoMode(QLineEdit::Password);
    identificarme_ = new QPushButton(QStringLiteral("Identificarme"));
    identificarme_->setObjectName(QStringLiteral("Command1"));
    identificarme_->setAutoDefault(false);
    layout->addSpacing(6);
    layout->addWidget(identificarme_, 0, Qt::AlignCenter);

    // textEdited fires only for user edits, not for setText, so refresh() writing into a box never
    // echoes back into the logic.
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
    connect(identificarme_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->identificarmeClicked();
    });
    connect(&logic, &FrmIdentifica::changed, this, &IdentificaView::refresh);
    refresh();
}

void IdentificaView::showLoaded()
{
    if (!logic_)
        return;
    // Form_Load runs only when the dialog is hidden, so choosing the menu item again while the
    // dialog is open keeps what was typed.
    if (!isVisible())
        logic_->Form_Load();
    show();
    raise();
    activateWindow();
}

void IdentificaView::refresh()
{
    if (!logic_)
        return;
    // Only a real change: the user may be typing in the box.
    for (auto [box, text] : {std::pair{text1_, logic_->Text1()}, std::pair{text2_, logic_->Text2()},
                             std::pair{text3_, logic_->Text3()}}) {
        // setText would move the caret to the end, so an unchanged box is left alone.
        if (box->text() != text)
            box->setText(text);
    }
}

}  // namespace quibra::ui
