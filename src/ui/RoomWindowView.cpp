/*
 * Builds a room window around FrmRoom: menus, the chat view with an input row on the left, and the
 * user count, user list and style controls on the right. What the user does goes to the logic
 * through logic_, a QPointer that turns null once the FrmRoom object is destroyed, which is why
 * most handlers test it first and then do nothing. The logic's signals drive the refresh methods,
 * which redraw the style buttons, the input and the count from its state; the constructor calls
 * them once so the window opens in step with the logic. The user pop-up opens only when the
 * logic's listReleased answers true.
 */
#include "ui/RoomWindowView.h"

#include "ui/ColorCombo.h"
#include "ui/UserListView.h"
#include "ui/WindowFront.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quibra::ui {

using conversations::FrmRoom;

namespace {

// Makes one of the three style toggles with the object name and tooltip given; it has no parent
// until the caller adds it to a layout.
QToolButton* styleButton(const QString& name, const QString& toolTip)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(toolTip);
    // Drawn pressed while its style is on; the logic decides, the click only asks.
    b->setCheckable(true);
    b->setFixedSize(28, 26);
    return b;
}

}  // namespace

// The menus and the central widget must be built before the connections and the first refresh
// calls, because scroll_, count_ and the style buttons are created there and those slots use them.
RoomWindowView::RoomWindowView(FrmRoom& logic, QWidget* chatView, QWidget* parent)
    : ConversationWindowView(logic, chatView, parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmRoom"));
    setWindowTitle(logic.caption());
    resize(680, 480);
    setMinimumSize(460, 320);

    buildMenus();
    setCentralWidget(buildCentral());

    connect(&logic, &FrmRoom::stylesChanged, this, &RoomWindowView::refreshStyles);
    connect(&logic, &FrmRoom::text2Changed, this, &RoomWindowView::refreshInput);
    // The action's check mark is set straight from the logic's signal, so it stays right even when
    // the scroll mode is changed from somewhere other than this menu.
    connect(&logic, &FrmRoom::scrollChanged, scroll_, &QAction::setChecked);
    // The count follows the user list's own countChanged signal, not a FrmRoom signal.
    connect(&logic.users(), &conversations::UserList::countChanged, this, &RoomWindowView::refreshCount);
    // A message naming us: the window manager marks the window when it is not in front.
    connect(&logic, &FrmRoom::mentioned, this, [this] { QApplication::alert(this); });
    connect(&logic, &FrmRoom::bringUpRequested, this, [this] { bringToFront(*this); });
    // One pass of each refresh so the captions, fonts and count match the logic before any signal
    // arrives.
    refreshStyles();
    refreshInput();
    refreshCount();
    // The window opens ready to type in.
    inputBox()->setFocus();
}

void RoomWindowView::buildMenus()
{
    // "Archivo" is already there, before this one.
    QMenu* acciones = menuBar()->addMenu(QStringLiteral("A&cciones"));
    scroll_ = acciones->addAction(QStringLiteral("Scroll"));
    scroll_->setCheckable(true);
    // The check mark starts from the logic's current scroll state.
    scroll_->setChecked(logic_->RoomScroll());
    // The logic owns the mark; a click only asks it to toggle.
    connect(scroll_, &QAction::triggered, this, [this] {
        if (!logic_)
            return;
        logic_->toggleScroll();
        // A checkable action flips its own mark when clicked; setting it again from RoomScroll
        // keeps the mark equal to the logic's value whatever toggleScroll did.
        scroll_->setChecked(logic_->RoomScroll());
    });
    QAction* clear = acciones->addAction(QStringLiteral("Limpiar"));
    connect(clear, &QAction::triggered, this, [this] {
        if (logic_)
            logic_->clearView();
    });
}

QWidget* RoomWindowView::buildCentral()
{
    auto* central = new QWidget;
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* splitter = new QSplitter(Qt::Horizontal);
    outer->addWidget(splitter);

    // Left: the conversation and the line to write in.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(6);
    leftLayout->addWidget(chatView(), 1);
    // The input row keeps no text of its own: it reads and writes Text2 through the logic, hands
    // Enter and the send button to it, and takes its nick list from the room's user list.
    leftLayout->addLayout(buildInputRow(
        {.inputName = QStringLiteral("Text2"), .sendCaption = QStringLiteral("Enviar"),
         .sendName = QStringLiteral("cmdEnviar")},
        {.text = [this] { return logic_->Text2(); },
         .setText = [this](const QString& text) { logic_->setText2(text); },
         .enter = [this] { logic_->enterPressed(); },
         .send = [this] { logic_->sendClicked(); },
         .nicks = [this] { return logic_->users().nicks(); }}));

    // Right: who is here, how many, and the look of what we write.
    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("roomSide"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(6);
    auto* countRow = new QHBoxLayout;
    auto* usersLabel = new QLabel(QStringLiteral("Usuarios"));
    usersLabel->setObjectName(QStringLiteral("roomUsersLabel"));
    count_ = new QLineEdit;
    count_->setObjectName(QStringLiteral("Text1"));
    count_->setReadOnly(true);
    count_->setAlignment(Qt::AlignCenter);
    count_->setFixedWidth(64);
    count_->setToolTip(FrmRoom::countToolTip());
    countRow->addWidget(usersLabel, 1);
    countRow->addWidget(count_);
    rightLayout->addLayout(countRow);

    // The list view is built over the logic's user list, with the two column headers given here.
    users_ = new UserListView(logic_->users(), {QStringLiteral("Usuarios"), QStringLiteral("ipvirtual")});
    // Releases are routed through onListReleased, so the logic chooses whether the pop-up opens.
    connect(users_, &UserListView::released, this, &RoomWindowView::onListReleased);
    connect(users_, &UserListView::entryDoubleClicked, this, [this](int row) {
        if (logic_)
            logic_->listDoubleClicked(row);
    });
    rightLayout->addWidget(users_, 1);
    rightLayout->addWidget(buildStylePanel());

    splitter->addWidget(left);
    splitter->addWidget(right);
    // The chat side takes all extra width while the user side keeps its size, and the chat side
    // cannot be collapsed by dragging the handle.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);
    // Opens split 480 pixels for the chat and 190 for the users.
    splitter->setSizes({480, 190});
    return central;
}

QWidget* RoomWindowView::buildStylePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("roomStyles"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    bold_ = styleButton(QStringLiteral("cmdBold"), QStringLiteral("Negrita/Bold"));
    underline_ = styleButton(QStringLiteral("cmdUnderline"), QStringLiteral("Subrayada/Underline"));
    italic_ = styleButton(QStringLiteral("cmdItalic"), QStringLiteral("Italica / Italic"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(bold_);
    buttons->addWidget(underline_);
    buttons->addWidget(italic_);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 0, 1, 2);

    // Builds a slot that calls the given FrmRoom toggle through the guarded pointer; the button's
    // own checked state is overwritten by refreshStyles once the logic reports the change through
    // stylesChanged.
    auto press = [this](void (FrmRoom::*toggle)()) {
        return [this, toggle] {
            if (logic_)
                (logic_.data()->*toggle)();
        };
    };
    connect(bold_, &QToolButton::clicked, this, press(&FrmRoom::toggleBold));
    connect(underline_, &QToolButton::clicked, this, press(&FrmRoom::toggleUnderline));
    connect(italic_, &QToolButton::clicked, this, press(&FrmRoom::toggleItalic));

    fore_ = new QComboBox;
    fore_->setObjectName(QStringLiteral("ImageCombo1"));
    fillColorCombo(fore_, false);
    fore_->setPlaceholderText(QStringLiteral("Color"));
    back_ = new QComboBox;
    back_->setObjectName(QStringLiteral("ImageCombo2"));
    fillColorCombo(back_, true);
    back_->setPlaceholderText(QStringLiteral("Fondo"));
    grid->addWidget(fore_, 1, 0);
    grid->addWidget(back_, 1, 1);
    // activated fires only when the user picks an entry, not when the current index is set in
    // code, so only real choices reach the logic.
    connect(fore_, &QComboBox::activated, this, [this](int index) {
        if (logic_)
            logic_->chooseForeColor(colorComboEntry(fore_, index));
    });
    connect(back_, &QComboBox::activated, this, [this](int index) {
        if (logic_)
            logic_->chooseBackColor(colorComboEntry(back_, index));
    });
    return panel;
}

// A style counts as on when its code string is non-empty; that one test sets both the button's
// pressed look and the input box's font.
void RoomWindowView::refreshStyles()
{
    if (!logic_)
        return;
    bold_->setText(logic_->boldCaption());
    underline_->setText(logic_->underlineCaption());
    italic_->setText(logic_->italicCaption());
    const conversations::RoomStyleCodes& codes = logic_->styleCodes();
    bold_->setChecked(!codes.Bold.isEmpty());
    underline_->setChecked(!codes.Underline.isEmpty());
    italic_->setChecked(!codes.Italic.isEmpty());
    // The input box shows what is typed in the chosen styles.
    QFont font = inputBox()->font();
    font.setBold(!codes.Bold.isEmpty());
    font.setUnderline(!codes.Underline.isEmpty());
    font.setItalic(!codes.Italic.isEmpty());
    inputBox()->setFont(font);
}

// The count box shows the logic's Text1 as it is.
void RoomWindowView::refreshCount()
{
    if (logic_)
        count_->setText(logic_->Text1());
}

void RoomWindowView::onListReleased(int row, Qt::MouseButton button)
{
    if (!logic_)
        return;
    // The logic gets the row and whether it was the right button, and answers whether the pop-up
    // should open; it opens at the mouse's current screen position.
    if (logic_->listReleased(row, button == Qt::RightButton))
        openUserPopup(QCursor::pos());
}

// A new menu is built on every call and deletes itself when closed; popup does not block, and the
// function returns null when the logic is gone.
QMenu* RoomWindowView::openUserPopup(const QPoint& globalPos)
{
    if (!logic_)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("roomUserPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [this, menu](const QString& caption, void (FrmRoom::*action)()) {
        QAction* a = menu->addAction(caption);
        // Each action checks logic_ when triggered, since the menu stays open while other events
        // run.
        connect(a, &QAction::triggered, this, [this, action] {
            if (logic_)
                (logic_.data()->*action)();
        });
    };
    add(QStringLiteral("Privado Libre"), &FrmRoom::privateFree);
    menu->addSeparator();
    add(QStringLiteral("Copiar Nick"), &FrmRoom::copyNick);
    add(QStringLiteral("Mencionar"), &FrmRoom::mention);
    // The ignore and whois captions are read from the logic when the menu is built, so they match
    // the selected user at that moment.
    add(logic_->ignoreCaption(), &FrmRoom::toggleIgnore);
    menu->addSeparator();
    add(logic_->whoisCaption(), &FrmRoom::whois);
    menu->popup(globalPos);
    return menu;
}

}  // namespace quibra::ui
