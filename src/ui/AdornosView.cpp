/*
 * Builds the ornament editor window and keeps it in step with a FrmAdornos. Each box edit, bar
 * move, list click and button click is forwarded as one call on the logic. The logic's signals
 * (inUse changed, listChanged, selectionChanged, randomChanged, text1Changed, showRequested,
 * hideRequested) drive the refresh methods that redraw the boxes, colour bars, stored list and
 * random caption. The refreshes compare before writing, or block signals, so that redrawing from
 * the logic is not fed back to it as a user edit. The constructor ends by loading the current
 * state once, since the signals only report later changes.
 */
#include "ui/AdornosView.h"

#include "ui/ComposerBar.h"
#include "ui/PlainText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quibra::ui {

using compose::FrmAdornos;
using compose::OrnamentsInUse;

namespace {

// A push button with an object name and an optional tooltip. Auto-default is off so that pressing
// Enter in one of the dialog's boxes does not click it.
QPushButton* button(const QString& text, const QString& tip, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// A horizontal bar whose value is a colour choice, from 0 up to and including
// compose::kOrnamentNoColor. Page clicks move it one choice at a time.
QScrollBar* colorBar(const QString& name)
{
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(0, compose::kOrnamentNoColor);
    bar->setPageStep(1);
    return bar;
}

// A stored pair as the list shows it: on one line, the formatting codes left out.
QString listCaption(const QString& entry)
{
    QString shown = shownPlain(entry);
    // Every character below U+0020 is dropped, which takes out line breaks and control-character
    // codes such as colour (0x03) and bold (0x02).
    shown.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return shown;
}

// Only the palette's text role changes, so the box shows its ornament in the colour of the bar's
// choice without any change to its contents.
void setPreviewColor(QLineEdit* box, int choice)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, QColor(QRgb(compose::ornamentPreviewColor(choice))));
    box->setPalette(palette);
}

}  // namespace

AdornosView::AdornosView(FrmAdornos& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmAdornos"));
    setWindowTitle(QStringLiteral("Adornos"));
    // The editor takes its parent's icon; with no parent it keeps the default.
    if (parent)
        setWindowIcon(parent->windowIcon());
    // Non-modal, so the main window stays usable while the editor is open.
    setModal(false);

    text1_ = new QPlainTextEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    QFont large = text1_->font();
    // The edit box's font is 1.6 times the default size, e.g. 9 pt becomes 14.4 pt.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    text1_->setFont(large);
    text1_->setFixedHeight(70);
    // Fires on every change, including those made by setPlainText when the logic rewrites the box.
    // The text1Changed handler below rewrites only when the texts differ, so this round trip stops
    // after one pass.
    connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
        // logic_ is a QPointer, so once the logic object is destroyed these edits are dropped
        // rather than sent to a dead object.
        if (logic_)
            logic_->setText1(text1_->toPlainText());
    });

    picture1_ = new ColorGrid;
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setToolTip(QStringLiteral("Color de fuente/Font color"));
    picture2_ = new ColorGrid;
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setToolTip(QStringLiteral("Color de fondo/Background color"));
    // A click on a cell of the font palette inserts that cell's foreground code at the caret; the
    // second palette below inserts background codes the same way.
    connect(picture1_, &ColorGrid::cellClicked, this,
            [this](int cell) { insertIntoText1(compose::paletteCode(compose::Palette::Fore, cell)); });
    connect(picture2_, &ColorGrid::cellClicked, this,
            [this](int cell) { insertIntoText1(compose::paletteCode(compose::Palette::Back, cell)); });

    izquierdo_ = button(QStringLiteral("Izquierdo"), QStringLiteral("Aplicar adorno isquierdo/Apply left ornament"),
                        QStringLiteral("Command2"));
    derecho_ = button(QStringLiteral("Derecho"), QStringLiteral("Aplicar dorno Derecho/Apply right ornament"),
                      QStringLiteral("Command3"));

    adornoI_ = new QLineEdit;
    adornoI_->setObjectName(QStringLiteral("AdornoI"));
    adornoI_->setAlignment(Qt::AlignCenter);
    adornoI_->setToolTip(QStringLiteral("Tu dorno isquierdo/Your left ornament"));
    adornoD_ = new QLineEdit;
    adornoD_->setObjectName(QStringLiteral("AdornoD"));
    adornoD_->setAlignment(Qt::AlignCenter);
    adornoD_->setToolTip(QStringLiteral("Tu adorno Derecho/Your ight ornament"));
    hScroll1_ = colorBar(QStringLiteral("HScroll1"));
    hScroll2_ = colorBar(QStringLiteral("HScroll2"));

    limpiar_ = button(QStringLiteral("Limpiar"), QStringLiteral("Limpiar/Clean"), QStringLiteral("Command5"));
    preview_ = button(QStringLiteral("Preview en chat"), QStringLiteral("Previsualizar en chat/Chat preview"),
                      QStringLiteral("Command4"));
    almacenar_ = button(QStringLiteral("Almacenar Adornos"), QString(), QStringLiteral("Command6"));
    random_ = button(QStringLiteral("Random On"), QStringLiteral("Aleatorios/Random"), QStringLiteral("Command7"));
    remover_ = button(QStringLiteral("Remover Adorno"), QStringLiteral("Aleatorios/Random"), QStringLiteral("Command8"));
    list1_ = new QListWidget;
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setToolTip(QStringLiteral("Tus adornos/Your Ornaments"));
    aceptar_ = button(QStringLiteral("Aceptar"), QString(), QStringLiteral("Command1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Edita Tus adornos aqui:")));
    layout->addWidget(text1_);
    auto* palettes = new QHBoxLayout;
    palettes->addWidget(picture1_);
    palettes->addSpacing(8);
    palettes->addWidget(picture2_);
    palettes->addStretch(1);
    palettes->addWidget(izquierdo_);
    palettes->addWidget(derecho_);
    layout->addLayout(palettes);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Tu Adorno Izquierdo:")), 0, 0);
    boxes->addWidget(new QLabel(QStringLiteral("Tu Adorno Derecho:")), 0, 1);
    boxes->addWidget(adornoI_, 1, 0);
    boxes->addWidget(adornoD_, 1, 1);
    boxes->addWidget(hScroll1_, 2, 0);
    boxes->addWidget(hScroll2_, 2, 1);
    layout->addLayout(boxes);

    auto* actions = new QHBoxLayout;
    actions->addWidget(limpiar_);
    actions->addWidget(preview_);
    layout->addLayout(actions);

    auto* stored = new QHBoxLayout;
    auto* storedButtons = new QVBoxLayout;
    storedButtons->addWidget(almacenar_);
    storedButtons->addWidget(random_);
    storedButtons->addWidget(remover_);
    storedButtons->addStretch(1);
    stored->addLayout(storedButtons);
    stored->addWidget(list1_, 1);
    layout->addLayout(stored);
    layout->addWidget(aceptar_, 0, Qt::AlignRight);

    connect(izquierdo_, &QPushButton::clicked, this, [this] { logic_->izquierdoClicked(); });
    connect(derecho_, &QPushButton::clicked, this, [this] { logic_->derechoClicked(); });
    // textEdited is emitted only for typing by the user, not for setText. So when refreshOrnaments
    // writes the boxes, nothing is sent back to the logic.
    connect(adornoI_, &QLineEdit::textEdited, this, [this](const QString& text) { logic_->setAdornoI(text); });
    connect(adornoD_, &QLineEdit::textEdited, this, [this](const QString& text) { logic_->setAdornoD(text); });
    // valueChanged is also emitted when setValue is called from code, which is why
    // refreshOrnaments blocks the bars' signals while it sets them.
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) { logic_->HScroll1_Change(v); });
    connect(hScroll2_, &QScrollBar::valueChanged, this, [this](int v) { logic_->HScroll2_Change(v); });
    connect(limpiar_, &QPushButton::clicked, this, [this] { logic_->limpiarClicked(); });
    connect(preview_, &QPushButton::clicked, this, [this] { logic_->previewClicked(); });
    connect(almacenar_, &QPushButton::clicked, this, [this] { logic_->almacenarClicked(); });
    connect(random_, &QPushButton::clicked, this, [this] { logic_->randomClicked(); });
    connect(remover_, &QPushButton::clicked, this, [this] { logic_->removerClicked(); });
    // The clicked item's row is used as the entry index. This holds because refreshList adds one
    // row per entry, in the logic's order.
    connect(list1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { logic_->selectEntry(list1_->row(item)); });
    connect(aceptar_, &QPushButton::clicked, this, [this] { logic_->aceptarClicked(); });

    connect(&logic.inUse(), &OrnamentsInUse::changed, this, &AdornosView::refreshOrnaments);
    connect(&logic, &FrmAdornos::listChanged, this, &AdornosView::refreshList);
    connect(&logic, &FrmAdornos::selectionChanged, this, &AdornosView::refreshSelection);
    connect(&logic, &FrmAdornos::randomChanged, this, [this] { random_->setText(logic_->randomCaption()); });
    connect(&logic, &FrmAdornos::text1Changed, this, [this] {
        // Rewriting only on a difference keeps the caret where it is when the change came from
        // typing in this same box.
        if (text1_->toPlainText() != logic_->Text1())
            text1_->setPlainText(logic_->Text1());
    });
    // Raising and activating as well as showing brings the window to the front even when it is
    // already open behind other windows.
    connect(&logic, &FrmAdornos::showRequested, this, [this] {
        show();
        raise();
        activateWindow();
    });
    connect(&logic, &FrmAdornos::hideRequested, this, &QWidget::hide);

    // Loads the state the logic already holds; the connected signals only report changes made
    // after this point.
    text1_->setPlainText(logic.Text1());
    random_->setText(logic.randomCaption());
    refreshOrnaments();
    refreshList();
}

// insertPlainText emits textChanged, so the inserted code reaches the logic through the Text1
// forwarding. Focus goes back to the box so the user can keep typing after clicking a palette
// cell.
void AdornosView::insertIntoText1(const QString& code)
{
    // At the caret, in place of any selection.
    text1_->insertPlainText(code);
    text1_->setFocus();
}

void AdornosView::refreshOrnaments()
{
    if (!logic_)
        return;
    const OrnamentsInUse& inUse = logic_->inUse();
    // Rewriting a box the user is typing in would move the caret to the end.
    if (adornoI_->text() != inUse.left())
        adornoI_->setText(inUse.left());
    if (adornoD_->text() != inUse.right())
        adornoD_->setText(inUse.right());
    {
        // Without the blockers, setValue would call HScroll1_Change and HScroll2_Change and give
        // the logic back its own values as if the user had moved the bars.
        const QSignalBlocker block1(hScroll1_);
        const QSignalBlocker block2(hScroll2_);
        hScroll1_->setValue(inUse.leftChoice());
        hScroll2_->setValue(inUse.rightChoice());
    }
    // The text colour is set on every refresh, even when the bars kept their values.
    setPreviewColor(adornoI_, inUse.leftChoice());
    setPreviewColor(adornoD_, inUse.rightChoice());
}

void AdornosView::refreshList()
{
    if (!logic_)
        return;
    // No list signals are emitted while the list is cleared and filled again.
    const QSignalBlocker block(list1_);
    list1_->clear();
    for (const QString& entry : logic_->List1())
        list1_->addItem(listCaption(entry));
    // Clearing the list drops its current row, so the logic's selection is applied again after
    // every rebuild.
    refreshSelection();
}

void AdornosView::refreshSelection()
{
    if (!logic_)
        return;
    const QSignalBlocker block(list1_);
    const int row = logic_->selectedIndex();
    // A row of -1 leaves no current item, but a highlight may stay, so it is cleared as well.
    list1_->setCurrentRow(row);
    if (row < 0)
        list1_->clearSelection();
}

}  // namespace quibra::ui
