/*
 * Builds the three-tab options dialog over a FrmOption and keeps the two in step in both
 * directions. Each check box, radio group, the slider and the tab bar pass user actions to
 * FrmOption's setters. FrmOption's changed signal runs refresh, which copies every value back into
 * the widgets under signal blockers so the copy does not echo back. The widgets are reached
 * through checks_ and groups_, indexed by Check and Group value, and the build pages fill both
 * before the constructor's first refresh. FrmOption's visibleChanged signal shows or hides the
 * dialog.
 */
#include "ui/OptionView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quibra::ui {

using config::FrmOption;
using Check = FrmOption::Check;
using Group = FrmOption::Group;
using Tab = FrmOption::Tab;

namespace {

// Gives the object-name prefix for a group's radio buttons. A value outside the switch yields an
// empty prefix, so its buttons are named by their index alone.
const char* groupName(Group group)
{
    switch (group) {
    case Group::VerPriv:
        return "VerPriv";
    case Group::PubPriv:
        return "PubPriv";
    case Group::Donde:
        return "Donde";
    case Group::Fuente:
        return "Fuente";
    case Group::Option1:
        return "Option1";
    }
    return "";
}

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    return layout;
}

}  // namespace

OptionView::OptionView(FrmOption& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(FrmOption::caption());
    // A fixed dialog: no minimise or maximise box, no help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    // The tabs in their fixed order; the index of each tab is its Tab value.
    tabs_->addTab(buildMensajes(), FrmOption::tabCaption(Tab::Mensajes));
    tabs_->addTab(buildPrivados(), FrmOption::tabCaption(Tab::Privados));
    tabs_->addTab(buildGeneral(), FrmOption::tabCaption(Tab::General));
    layout->addWidget(tabs_);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab switches by the user go to FrmOption. refresh changes the index under a signal blocker,
    // so its changes do not come back here. An index of -1, sent when no tab is current, is
    // ignored.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (logic_ && index >= 0)
            logic_->setCurrentTab(Tab(index));
    });
    connect(&logic, &FrmOption::changed, this, &OptionView::refresh);
    connect(&logic, &FrmOption::visibleChanged, this, &OptionView::showVisibility);
    // The first refresh needs every slot of checks_ and groups_ filled, which the three build
    // calls above have done.
    refresh();
    if (logic.isVisible())
        showVisibility(true);
}

QCheckBox* OptionView::makeCheck(Check check)
{
    auto* box = new QCheckBox(FrmOption::checkCaption(check));
    // The object name counts from one: Check value 0 is named Check1 and value 9 is named Check10.
    box->setObjectName(QStringLiteral("Check%1").arg(int(check) + 1));
    checks_[size_t(check)] = box;
    // clicked fires only for the user's own clicks, not for setChecked in refresh, so refresh
    // never echoes back to FrmOption.
    connect(box, &QCheckBox::clicked, this, [this, check](bool ticked) {
        if (logic_)
            logic_->setTicked(check, ticked);
    });
    return box;
}

QWidget* OptionView::makeGroup(Group group, bool row, int indent)
{
    auto* holder = new QWidget;
    QBoxLayout* layout = row ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                             : static_cast<QBoxLayout*>(new QVBoxLayout(holder));
    // The indent is a left margin only, so a group sits under the check box above it. Rows get
    // wider gaps between buttons than columns do.
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->setSpacing(row ? 12 : 4);
    auto* buttons = new QButtonGroup(holder);
    groups_[size_t(group)] = buttons;
    const QStringList captions = FrmOption::groupCaptions(group);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i]);
        button->setObjectName(QString::fromLatin1(groupName(group)) + QString::number(i));
        // A button's id is its index in the captions, the same numbering that choose and selected
        // use: the third caption is id 2.
        buttons->addButton(button, i);
        layout->addWidget(button);
    }
    if (row)
        layout->addStretch(1);
    // idClicked, like clicked, is sent only for user clicks, not for the setChecked calls in
    // refresh.
    connect(buttons, &QButtonGroup::idClicked, this, [this, group](int id) {
        if (logic_)
            logic_->choose(group, id);
    });
    return holder;
}

QWidget* OptionView::buildMensajes()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    auto* fonts = new QGroupBox(FrmOption::fontFrameCaption());
    fonts->setObjectName(QStringLiteral("FrameFuente"));
    auto* fontsLayout = new QVBoxLayout(fonts);
    fontsLayout->addWidget(makeGroup(Group::Fuente, true, 0));
    layout->addWidget(fonts);
    layout->addWidget(makeCheck(Check::Check10));
    layout->addWidget(makeCheck(Check::Check1));
    layout->addWidget(makeCheck(Check::Check2));
    layout->addWidget(makeCheck(Check::Check3));
    layout->addWidget(makeCheck(Check::MostrarHora));
    layout->addWidget(makeCheck(Check::GuardarRegistros));
    auto* style = new QLabel(FrmOption::styleLabelCaption());
    style->setObjectName(QStringLiteral("LabelEstilo"));
    layout->addSpacing(4);
    layout->addWidget(style);
    layout->addWidget(makeGroup(Group::Option1, true, 18));
    layout->addStretch(1);
    return page;
}

QWidget* OptionView::buildPrivados()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    layout->addWidget(makeCheck(Check::Check13));
    layout->addWidget(makeCheck(Check::Check12));
    layout->addWidget(makeCheck(Check::Check4));
    layout->addWidget(makeGroup(Group::VerPriv, false, 24));
    layout->addWidget(makeCheck(Check::Check5));
    layout->addWidget(makeGroup(Group::PubPriv, false, 24));
    layout->addWidget(makeCheck(Check::Check6));
    layout->addStretch(1);
    return page;
}

QWidget* OptionView::buildGeneral()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    layout->addWidget(makeCheck(Check::Check7));
    layout->addWidget(makeCheck(Check::Check11));
    layout->addWidget(makeCheck(Check::Notificaciones));
    auto* media = new QGroupBox(FrmOption::mediaFrameCaption());
    media->setObjectName(QStringLiteral("FrameMedia"));
    auto* mediaLayout = new QVBoxLayout(media);
    mediaLayout->setSpacing(6);
    mediaLayout->addWidget(makeCheck(Check::Check8));
    mediaLayout->addWidget(makeGroup(Group::Donde, false, 24));
    mediaLayout->addWidget(makeCheck(Check::Check9));
    auto* volumeRow = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("Slider1"));
    slider_->setRange(0, 100);
    slider_->setMinimumWidth(180);
    volumeLabel_ = new QLabel;
    volumeLabel_->setObjectName(QStringLiteral("LabelVolumen"));
    // The label is made wide enough for the text "Volumen 100%" in its font, so the row keeps its
    // width as the value changes.
    volumeLabel_->setMinimumWidth(volumeLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Volumen 100%")));
    volumeRow->addWidget(slider_, 1);
    volumeRow->addWidget(volumeLabel_);
    mediaLayout->addLayout(volumeRow);
    // valueChanged also fires on setValue, which is why refresh sets the slider under a signal
    // blocker.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (logic_)
            logic_->sliderMoved(value);
    });
    layout->addWidget(media);
    layout->addStretch(1);
    return page;
}

QRadioButton* OptionView::optionButton(Group group, int button) const
{
    // The button is looked up by its id; an id that is not in the group gives a null pointer.
    return qobject_cast<QRadioButton*>(groups_[size_t(group)]->button(button));
}

void OptionView::refresh()
{
    if (!logic_)
        return;
    // Copies the state of every check. kCheckCount bounds the loop, so each slot of checks_ must
    // hold a box.
    for (int i = 0; i < FrmOption::kCheckCount; ++i) {
        const QSignalBlocker block(checks_[size_t(i)]);
        checks_[size_t(i)]->setChecked(logic_->isTicked(Check(i)));
    }
    for (int g = 0; g < FrmOption::kGroupCount; ++g) {
        QButtonGroup* buttons = groups_[size_t(g)];
        const int chosen = logic_->selected(Group(g));
        // An exclusive group cannot show "none chosen" otherwise.
        buttons->setExclusive(false);
        for (QAbstractButton* button : buttons->buttons()) {
            // Only the button whose id equals the chosen value is checked. A chosen value with no
            // matching button leaves the group with none checked.
            button->setChecked(buttons->id(button) == chosen);
            button->setEnabled(logic_->isEnabled(Group(g)));
        }
        buttons->setExclusive(true);
    }
    {
        const QSignalBlocker block(slider_);
        // Blocked, since setValue would otherwise send valueChanged and report the same value back
        // as a slider move.
        slider_->setValue(logic_->Slider1());
    }
    volumeLabel_->setText(logic_->volumeCaption());
    // The index is set only when it differs, and under a blocker so that setCurrentTab is not
    // called from the refresh.
    if (tabs_->currentIndex() != int(logic_->currentTab())) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(int(logic_->currentTab()));
    }
}

void OptionView::showVisibility(bool visible)
{
    if (!visible) {
        hide();
        return;
    }
    // Refreshes before showing, so the dialog appears with FrmOption's current state. raise and
    // activateWindow then bring it in front of other windows.
    refresh();
    show();
    raise();
    activateWindow();
}

void OptionView::reject()
{
    // Escape hides the dialog like its close box.
    if (logic_)
        logic_->close();
    else
        QDialog::reject();
}

void OptionView::closeEvent(QCloseEvent* event)
{
    // FrmOption is told of the close. The event is still accepted, so the window closes on screen.
    if (logic_)
        logic_->close();
    event->accept();
}

}  // namespace quibra::ui
