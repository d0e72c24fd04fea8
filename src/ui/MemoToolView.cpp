/*
 * Builds the memo dialog over a services::FrmMemoTool: a button column and a four-column list on
 * top, and below a stack that switches between a compose frame and a read frame. User input goes
 * to the logic through button clicks and edit signals, and the logic's four change signals drive
 * refreshList, refreshBoxes, refreshFrame and refreshStyles, each also run once at the end of
 * construction. The updating_ flag keeps refreshBoxes' own writes to the message box from coming
 * back as user edits. Every refresh and the colour handler return early when logic_ is null.
 */
#include "ui/MemoToolView.h"

#include <QFont>
#include <QMouseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace quibra::ui {

using services::FrmMemoTool;

namespace {

QPushButton* button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, so Enter in a line edit would press one; turning
    // that off keeps Enter from triggering an action.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(const char* name, bool centred = false, bool readOnly = false)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    edit->setReadOnly(readOnly);
    return edit;
}

void setText(QLineEdit* edit, const QString& text)
{
    // Writing an equal text would still move the caret to the end and drop the undo history while
    // the user types, so it is skipped.
    if (edit->text() != text)
        edit->setText(text);
}

// Image 1: a closed envelope (listed); image 2: an open one (read).
QIcon envelope(bool opened)
{
    // Drawn on a 16x16 transparent pixmap; the half-pixel coordinates put 1-pixel antialiased
    // lines on pixel centres so they stay sharp.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    if (opened) {
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        p.drawPolygon(QPolygonF({QPointF(1.5, 7), QPointF(8, 2), QPointF(14.5, 7), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4.5, 8, 6));
        p.drawPolyline(QPolygonF({QPointF(1.5, 7), QPointF(8, 11.5), QPointF(14.5, 7)}));
    } else {
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        p.drawRect(QRectF(1.5, 3.5, 13, 10));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
    }
    return QIcon(pixmap);
}

}  // namespace

QColor MemoToolView::boxColor(int index)
{
    // Box 0 keeps the default colour of a box.
    static const std::array<const char*, FrmMemoTool::kColorBoxes> colors = {
        "",        "#000000", "#000080", "#008000", "#FF0000", "#800000", "#800080", "#FFA500",
        "#FFFF00", "#008080", "#00FFFF", "#0000FF", "#FF00FF", "#C0C0C0", "#808080",
    };
    // Index 0 and any index outside the table give an invalid QColor, which callers test with
    // isValid() to leave the default look.
    if (index <= 0 || index >= int(colors.size()))
        return {};
    return QColor(QString::fromLatin1(colors[std::size_t(index)]));
}

MemoToolView::MemoToolView(FrmMemoTool& logic, QWidget* memoView, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmMemoTool"));
    setWindowTitle(QStringLiteral("Memos"));
    // Only with a parent is the icon taken from its top window; without one the default icon
    // stays.
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    // Title bar with minimise and close buttons only, no maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Not modal, so the rest of the program stays usable while memos are open.
    setModal(false);
    resize(560, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    // The buttons and the list.
    auto* top = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    QPushButton* verMemos = button("cmdVerMemos", QStringLiteral("Ver Memos"));
    QPushButton* redactar = button("cmdRedactar", QStringLiteral("Redactar"));
    QPushButton* guardar = button("cmdGuardar", QStringLiteral("Guardar"));
    QPushButton* borrarTodos = button("cmdBorrarTodos", QStringLiteral("Borrar Todos"));
    for (QPushButton* b : {verMemos, redactar, guardar, borrarTodos})
        buttons->addWidget(b);
    buttons->addStretch(1);
    top->addLayout(buttons);
    ListView1_ = new QTreeWidget;
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setHeaderLabels(
        {QStringLiteral("Remitente"), QStringLiteral("Num"), QStringLiteral("Hora"), QStringLiteral("Fecha")});
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1_->header()->setStretchLastSection(true);
    ListView1_->setColumnWidth(0, 150);
    ListView1_->setColumnWidth(1, 50);
    ListView1_->setColumnWidth(2, 90);
    top->addWidget(ListView1_, 1);
    // Stretch 2 here against 3 for the frames below: the list gets two fifths of the spare height.
    layout->addLayout(top, 2);

    frames_ = new QStackedWidget;
    frames_->setObjectName(QStringLiteral("frames"));

    // Compose frame.
    compose_ = new QGroupBox;
    compose_->setObjectName(QStringLiteral("fraRedactar"));
    auto* composeLayout = new QVBoxLayout(compose_);
    auto* toRow = new QHBoxLayout;
    TxtTo_ = box("TxtTo");
    TxtRoom_ = box("TxtRoom");
    QPushButton* enviar = button("cmdEnviar", QStringLiteral("Enviar"));
    toRow->addWidget(new QLabel(QStringLiteral("Para:")));
    toRow->addWidget(TxtTo_, 1);
    toRow->addWidget(new QLabel(QStringLiteral("Canal:")));
    toRow->addWidget(TxtRoom_, 1);
    toRow->addWidget(enviar);
    composeLayout->addLayout(toRow);
    auto* styleRow = new QHBoxLayout;
    negrita_ = button("cmdNegrita", QStringLiteral("Negrita"));
    italica_ = button("cmdItalica", QStringLiteral("Italica"));
    subrayada_ = button("cmdSubrayada", QStringLiteral("Subrayada"));
    for (QPushButton* b : {negrita_, italica_, subrayada_})
        styleRow->addWidget(b);
    styleRow->addSpacing(8);
    // One colour button per index, named mcolor(0), mcolor(1) and so on; a button whose colour is
    // invalid gets no style sheet and keeps the platform look.
    for (int i = 0; i < FrmMemoTool::kColorBoxes; ++i) {
        auto* colorBox = new QPushButton;
        colorBox->setObjectName(QStringLiteral("mcolor(%1)").arg(i));
        colorBox->setFixedSize(16, 16);
        colorBox->setAutoDefault(false);
        // The caret stays in the message box, where the code goes.
        colorBox->setFocusPolicy(Qt::NoFocus);
        if (const QColor color = boxColor(i); color.isValid())
            colorBox->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #555; }")
                                        .arg(color.name()));
        // i is captured by value; TxtMsg_ is only assigned further down, but the lambda runs on a
        // click, after construction has finished.
        connect(colorBox, &QPushButton::clicked, this, [this, i] {
            if (!logic_)
                return;
            logic_->mcolorClicked(i);
            TxtMsg_->setFocus();
        });
        styleRow->addWidget(colorBox);
    }
    styleRow->addStretch(1);
    composeLayout->addLayout(styleRow);
    TxtMsg_ = new QPlainTextEdit;
    TxtMsg_->setObjectName(QStringLiteral("TxtMsg"));
    composeLayout->addWidget(TxtMsg_, 1);
    frames_->addWidget(compose_);

    // Read frame.
    read_ = new QGroupBox;
    read_->setObjectName(QStringLiteral("fraLeer"));
    auto* readLayout = new QVBoxLayout(read_);
    auto* fields = new QGridLayout;
    TxtRemitente_ = box("TxtRemitente", true, true);
    txtNums_ = box("txtNums", true);
    TxtHora_ = box("TxtHora", true, true);
    txtFecha_ = box("txtFecha", true, true);
    fields->addWidget(new QLabel(QStringLiteral("Remitente")), 0, 0);
    fields->addWidget(TxtRemitente_, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Numero:")), 0, 1);
    fields->addWidget(txtNums_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Hora")), 0, 2);
    fields->addWidget(TxtHora_, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Fecha")), 0, 3);
    fields->addWidget(txtFecha_, 1, 3);
    QPushButton* borrar = button("cmdBorrar", QStringLiteral("Borrar"));
    QPushButton* responder = button("cmdResponder", QStringLiteral("Responder"));
    fields->addWidget(borrar, 1, 4);
    fields->addWidget(responder, 1, 5);
    readLayout->addLayout(fields);
    // Without a memo view an empty widget takes its place, so the layout and the DHTML object name
    // are the same either way.
    QWidget* view = memoView ? memoView : new QWidget;
    view->setObjectName(QStringLiteral("DHTML"));
    readLayout->addWidget(view, 1);
    Text1_ = new QPlainTextEdit;
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    // Hidden, but refreshBoxes still keeps its text equal to the logic's Text1.
    Text1_->setVisible(false);
    readLayout->addWidget(Text1_);
    frames_->addWidget(read_);
    layout->addWidget(frames_, 3);

    // What the user does goes to the logic.
    connect(verMemos, &QPushButton::clicked, &logic, &FrmMemoTool::verMemosClicked);
    connect(redactar, &QPushButton::clicked, &logic, &FrmMemoTool::redactarClicked);
    connect(guardar, &QPushButton::clicked, &logic, &FrmMemoTool::guardarClicked);
    connect(borrarTodos, &QPushButton::clicked, &logic, &FrmMemoTool::borrarTodosClicked);
    connect(enviar, &QPushButton::clicked, &logic, &FrmMemoTool::enviarClicked);
    connect(negrita_, &QPushButton::clicked, &logic, &FrmMemoTool::negritaClicked);
    connect(italica_, &QPushButton::clicked, &logic, &FrmMemoTool::italicaClicked);
    connect(subrayada_, &QPushButton::clicked, &logic, &FrmMemoTool::subrayadaClicked);
    connect(borrar, &QPushButton::clicked, &logic, &FrmMemoTool::borrarClicked);
    connect(responder, &QPushButton::clicked, &logic, &FrmMemoTool::responderClicked);
    // Read from the viewport's own event: the tree's signal also waits for the view's state.
    ListView1_->viewport()->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText in refreshBoxes, so these line
    // edits need no updating_ guard.
    connect(TxtTo_, &QLineEdit::textEdited, &logic, &FrmMemoTool::setTxtTo);
    connect(TxtRoom_, &QLineEdit::textEdited, &logic, &FrmMemoTool::setTxtRoom);
    connect(txtNums_, &QLineEdit::textEdited, &logic, &FrmMemoTool::setTxtNums);
    // textChanged also fires for setPlainText, so updating_ is what stops refreshBoxes' own writes
    // from echoing back into setTxtMsg.
    connect(TxtMsg_, &QPlainTextEdit::textChanged, this, [this] {
        if (logic_ && !updating_)
            logic_->setTxtMsg(TxtMsg_->toPlainText(), TxtMsg_->textCursor().position());
    });
    connect(TxtMsg_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (logic_ && !updating_)
            logic_->setTxtMsgCaret(TxtMsg_->textCursor().position());
    });

    // The logic's state as the window shows it.
    connect(&logic, &FrmMemoTool::listChanged, this, &MemoToolView::refreshList);
    connect(&logic, &FrmMemoTool::boxesChanged, this, &MemoToolView::refreshBoxes);
    connect(&logic, &FrmMemoTool::frameChanged, this, &MemoToolView::refreshFrame);
    connect(&logic, &FrmMemoTool::stylesChanged, this, &MemoToolView::refreshStyles);
    refreshList();
    refreshBoxes();
    refreshFrame();
    refreshStyles();
}

bool MemoToolView::eventFilter(QObject* watched, QEvent* event)
{
    // Only left double-clicks are taken; other buttons and event types fall through to the
    // dialog's normal handling.
    if (watched == ListView1_->viewport() && event->type() == QEvent::MouseButtonDblClick && logic_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (QTreeWidgetItem* item = ListView1_->itemAt(mouse->position().toPoint()))
                logic_->entryDoubleClicked(ListView1_->indexOfTopLevelItem(item));
            // Consumed even on empty space, so the tree gets no double-click of its own.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MemoToolView::refreshList()
{
    if (!logic_)
        return;
    // Built once on the first call and shared by every later refresh.
    static const QIcon listed = envelope(false);
    static const QIcon opened = envelope(true);
    const QList<services::MemoEntry>& entries = logic_->ListView1();
    // Rows are kept where they match, so a selection survives an icon change.
    while (ListView1_->topLevelItemCount() > entries.size())
        delete ListView1_->takeTopLevelItem(ListView1_->topLevelItemCount() - 1);
    for (int row = 0; row < entries.size(); ++row) {
        const services::MemoEntry& e = entries[row];
        QTreeWidgetItem* item = ListView1_->topLevelItem(row);
        if (!item) {
            item = new QTreeWidgetItem;
            ListView1_->addTopLevelItem(item);
        }
        const QStringList texts = {e.sender, e.num, e.hora, e.fecha};
        for (int column = 0; column < texts.size(); ++column) {
            // Only changed cells are set, so an unchanged row is not rewritten.
            if (item->text(column) != texts[column])
                item->setText(column, texts[column]);
        }
        // Icon value 2 shows the open envelope; any other value shows the closed one.
        item->setIcon(0, e.icon == 2 ? opened : listed);
        // The raw icon value is also stored on column 0 under Qt::UserRole.
        item->setData(0, Qt::UserRole, e.icon);
    }
}

void MemoToolView::refreshBoxes()
{
    if (!logic_)
        return;
    // Both setPlainText and setTextCursor below fire TxtMsg_'s signals, which the flag keeps from
    // reaching the logic.
    updating_ = true;
    setText(TxtTo_, logic_->TxtTo());
    setText(TxtRoom_, logic_->TxtRoom());
    setText(TxtRemitente_, logic_->TxtRemitente());
    setText(txtNums_, logic_->txtNums());
    setText(TxtHora_, logic_->TxtHora());
    setText(txtFecha_, logic_->txtFecha());
    if (Text1_->toPlainText() != logic_->Text1())
        Text1_->setPlainText(logic_->Text1());
    if (TxtMsg_->toPlainText() != logic_->TxtMsg())
        TxtMsg_->setPlainText(logic_->TxtMsg());
    if (TxtMsg_->textCursor().position() != logic_->txtMsgCaret()) {
        QTextCursor cursor = TxtMsg_->textCursor();
        // The document counts a final paragraph mark, so characterCount() - 1 is the last valid
        // caret position: for "abc" it is 4 - 1 = 3, and a logic caret of 10 becomes 3.
        cursor.setPosition(std::min<int>(logic_->txtMsgCaret(), int(TxtMsg_->document()->characterCount()) - 1));
        TxtMsg_->setTextCursor(cursor);
    }
    updating_ = false;
}

void MemoToolView::refreshFrame()
{
    if (!logic_)
        return;
    // Any frame value other than Read shows the compose frame.
    frames_->setCurrentWidget(logic_->frame() == FrmMemoTool::Frame::Read ? read_ : compose_);
}

void MemoToolView::refreshStyles()
{
    if (!logic_)
        return;
    negrita_->setText(logic_->negritaCaption());
    italica_->setText(logic_->italicaCaption());
    subrayada_->setText(logic_->subrayadaCaption());
    // A QPlainTextEdit has one font, so bold, italic and underline apply to the whole message box,
    // not to a selection.
    QFont font = TxtMsg_->font();
    font.setBold(logic_->bold());
    font.setItalic(logic_->italic());
    font.setUnderline(logic_->underline());
    TxtMsg_->setFont(font);
}

}  // namespace quibra::ui
