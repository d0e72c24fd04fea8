/*
 * Builds the registration dialog over a FrmRegistrador: seven line boxes, two read-only
 * instruction boxes and four buttons. Edits in the boxes go to setBox. Button clicks, and Enter in
 * the mail box, go to the matching FrmRegistrador handlers. FrmRegistrador's changed signal runs
 * refresh, which copies the texts back only where they differ. showLoaded runs Form_Load before it
 * shows a hidden dialog.
 */
#include "ui/RegistradorView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quibra::ui {

using services::FrmRegistrador;
using Box = FrmRegistrador::Box;

namespace {

// The instructions keep CR LF and a lone CR; the box shows them as line breaks.
QString forBox(const QString& text)
{
    // CR LF becomes LF and a lone CR is dropped: "a\r\nb\rc" gives "a\nbc".
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).remove(u'\r');
}

QPlainTextEdit* instructionsBox(const QString& name)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    // Fixed height, so the dialog's fixed size does not depend on the length of the instructions.
    box->setFixedHeight(110);
    return box;
}

QPushButton* button(const QString& caption, const QString& name, const QString& tip)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Enter in a box must never press a button as well.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

RegistradorView::RegistradorView(FrmRegistrador& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmRegistrador"));
    setWindowTitle(QStringLiteral("Registro"));
    // A fixed dialog: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The icon is taken from the parent's top-level window; without a parent the default icon
    // stays.
    if (parent)
        setWindowIcon(parent->window()->windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* title = new QLabel(QStringLiteral(" Pasos Para Registrar el Nick."));
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title);

    // The creation order sets each box's index in boxes_, which box() and refresh read as a Box
    // value, so this list must follow the order of FrmRegistrador::Box.
    for (const char* name : {"Text1", "Text2", "Text3", "Text5", "Text6", "Text7", "Text8"}) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        boxes_.append(box);
    }
    auto* nick = new QGroupBox(QStringLiteral("Registrar Nick"));
    nick->setObjectName(QStringLiteral("Frame1"));
    auto* nickLayout = new QVBoxLayout(nick);
    instruciones_ = instructionsBox(QStringLiteral("Instruciones"));
    instruciones_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background-color: black; font-weight: bold; }"));
    nickLayout->addWidget(instruciones_);
    registrar_ = button(QStringLiteral("Registrar"), QStringLiteral("cmdRegistrar"), QStringLiteral("Registrar/Register"));
    confirma_ = button(QStringLiteral("Confirma"), QStringLiteral("cmdConfirma"),
                       QStringLiteral("Confirmacion/Confirmation"));
    cambiarPass_ = button(QStringLiteral("Cambiar Pass"), QStringLiteral("cmdCambiarPass"),
                          QStringLiteral("Cambiar Contrase\u00f1a/Password Change"));
    box(Box::Text1)->setToolTip(QStringLiteral("Tu correo/Your Mail"));
    box(Box::Text2)->setToolTip(QStringLiteral("Nueva Contrase\u00f1a/New Password"));
    // Each action box shares a row with its button: the mail box with Registrar, Text3 with
    // Confirma, and the new password with Cambiar Pass.
    for (auto [which, b] : {std::pair{Box::Text1, registrar_}, std::pair{Box::Text3, confirma_},
                            std::pair{Box::Text2, cambiarPass_}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(box(which), 1);
        row->addWidget(b);
        nickLayout->addLayout(row);
    }
    // The three buttons in one column of one width.
    const int buttonWidth = std::max({registrar_->sizeHint().width(), confirma_->sizeHint().width(),
                                      cambiarPass_->sizeHint().width(), 110});
    // The width is the widest size hint and never under 110 pixels: hints of 90, 95 and 130 give
    // 130.
    for (QPushButton* b : {registrar_, confirma_, cambiarPass_})
        b->setFixedWidth(buttonWidth);
    layout->addWidget(nick);

    auto* room = new QGroupBox(QStringLiteral("Registrar Canal"));
    room->setObjectName(QStringLiteral("Frame2"));
    auto* roomLayout = new QVBoxLayout(room);
    text4_ = instructionsBox(QStringLiteral("Text4"));
    roomLayout->addWidget(text4_);
    auto* form = new QFormLayout;
    const struct {
        Box which;
        const char* label;
        QString tip;
    } fields[] = {
        {Box::Text5, "Nombre Sala::", QStringLiteral("Nombre de sala/ Room Name")},
        {Box::Text6, "Contrase\u00f1a:", QStringLiteral("Contrase\u00f1a/Password")},
        {Box::Text7, "Session.", QStringLiteral("Descripcion/Description")},
        {Box::Text8, "Descripcion:", QStringLiteral("Descripcion/Description")},
    };
    for (const auto& f : fields) {
        box(f.which)->setToolTip(f.tip);
        // The labels are UTF-8 text, so fromUtf8 keeps the ñ in the password label.
        form->addRow(QString::fromUtf8(f.label), box(f.which));
    }
    roomLayout->addLayout(form);
    registrarSala_ = button(QStringLiteral("Registrar Sala"), QStringLiteral("cmdRegistrarSala"),
                            QStringLiteral("Registrar Sala/Room Register"));
    roomLayout->addWidget(registrarSala_, 0, Qt::AlignRight);
    layout->addWidget(room);
    // The dialog is fixed at its layout's size hint, widened to at least 440 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(440, 0)));

    for (int i = 0; i < boxes_.size(); ++i) {
        // textEdited is sent only for user edits, not for setText in refresh, so a refresh never
        // sends the text back to setBox. The captured index becomes the Box value.
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (logic_)
                logic_->setBox(Box(i), text);
        });
    }
    // Enter in the mail box registers; a line box never takes the key in.
    connect(box(Box::Text1), &QLineEdit::returnPressed, this, [this] {
        if (logic_)
            logic_->registrarClicked();
    });
    connect(registrar_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->registrarClicked();
    });
    connect(confirma_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->confirmaClicked();
    });
    connect(cambiarPass_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->cambiarPassClicked();
    });
    connect(registrarSala_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->registrarSalaClicked();
    });
    connect(&logic, &FrmRegistrador::changed, this, &RegistradorView::refresh);
    refresh();
}

QLineEdit* RegistradorView::box(Box which) const
{
    // QList::value gives a null pointer for an index outside boxes_.
    return boxes_.value(int(which));
}

void RegistradorView::showLoaded()
{
    if (!logic_)
        return;
    // Form_Load runs only when the dialog is hidden, so opening a dialog that is already shown
    // just brings it to the front.
    if (!isVisible())
        logic_->Form_Load();
    show();
    raise();
    activateWindow();
}

void RegistradorView::refresh()
{
    if (!logic_)
        return;
    // Set only when they change: a box being typed in refreshes this too.
    if (const QString text = forBox(logic_->Instruciones()); instruciones_->toPlainText() != text)
        instruciones_->setPlainText(text);
    if (const QString text = forBox(logic_->Text4()); text4_->toPlainText() != text)
        text4_->setPlainText(text);
    for (int i = 0; i < boxes_.size(); ++i) {
        // Each box is set only when its text differs. A box the user is typing in keeps its
        // cursor, and the refresh that the edit causes changes nothing.
        const QString text = logic_->box(Box(i));
        if (boxes_[i]->text() != text)
            boxes_[i]->setText(text);
    }
}

}  // namespace quibra::ui
