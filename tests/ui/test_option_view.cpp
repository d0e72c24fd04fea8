/*
 * Tests the Opciones dialog built on FrmOption, whose ticks and choices are written into an
 * OptionSwitches struct. The fixture builds the view on the logic, and logic.show() then shows it;
 * the view's visibility follows the logic's. Clicks go through a helper that first brings up the
 * tab holding the control. Tests check each caption and tab, immediate writes to the switches, the
 * VerPriv choices that follow Check4, hiding rather than destroying on close, and the volume
 * slider's request signal.
 */
#include "config/FrmOption.h"
#include "support/QtPrinters.h"
#include "ui/OptionView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using config::FrmOption;
using Check = FrmOption::Check;
using Group = FrmOption::Group;

namespace {

struct OptionViewFixture : ::testing::Test {
    irc::OptionSwitches options;
    FrmOption logic{options};
    // QPointer lets the tests check that closing leaves the view alive, and makes the destructor's
    // delete harmless if it is already gone.
    QPointer<ui::OptionView> view = new ui::OptionView(logic);

    OptionViewFixture() { logic.show(); }
    ~OptionViewFixture() override { delete view.data(); }

    // Brings up the control's tab first, so the control is visible when clicked. The click lands 6
    // px from the left edge, halfway down.
    void click(QAbstractButton* button)
    {
        view->tabs()->setCurrentWidget(pageOf(button));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Returns the tab page that contains widget, or null if no page does.
    QWidget* pageOf(QWidget* widget) const
    {
        for (int i = 0; i < view->tabs()->count(); ++i) {
            if (view->tabs()->widget(i)->isAncestorOf(widget))
                return view->tabs()->widget(i);
        }
        return nullptr;
    }
};

TEST_F(OptionViewFixture, ATabbedDialogOpeningOnPrivados)
{
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Opciones"));
    const QStringList tabs{view->tabs()->tabText(0), view->tabs()->tabText(1), view->tabs()->tabText(2)};
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Mensajes"), QStringLiteral("Privados"), QStringLiteral("General")}));
    // Of the three tabs, the dialog opens on index 1, Privados.
    EXPECT_EQ(view->tabs()->currentIndex(), 1);
    EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(OptionViewFixture, EveryControlCarriesItsCaptionOnItsTab)
{
    // Every check box shows its caption, starts as the logic ticks it, and sits on the tab tabOf
    // gives.
    for (int i = 0; i < FrmOption::kCheckCount; ++i) {
        const Check check = Check(i);
        SCOPED_TRACE(FrmOption::checkCaption(check).toStdString());
        QCheckBox* box = view->checkBox(check);
        EXPECT_EQ(box->text(), FrmOption::checkCaption(check));
        EXPECT_EQ(box->isChecked(), logic.isTicked(check));
        EXPECT_EQ(pageOf(box), view->tabs()->widget(int(FrmOption::tabOf(check))));
    }
    for (Group group : {Group::VerPriv, Group::PubPriv, Group::Donde, Group::Fuente, Group::Option1}) {
        const QStringList captions = FrmOption::groupCaptions(group);
        for (int b = 0; b < captions.size(); ++b) {
            SCOPED_TRACE(captions[b].toStdString());
            EXPECT_EQ(view->optionButton(group, b)->text(), captions[b]);
            EXPECT_EQ(pageOf(view->optionButton(group, b)), view->tabs()->widget(int(FrmOption::tabOf(group))));
        }
    }
    // At start, font size choice 3 is checked and no writing style is chosen.
    EXPECT_TRUE(view->optionButton(Group::Fuente, 3)->isChecked());
    for (int b = 0; b < 3; ++b)
        EXPECT_FALSE(view->optionButton(Group::Option1, b)->isChecked()) << "no writing style chosen at start";
    QStringList labels;
    for (QLabel* label : view->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Estilo  escritura:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Volumen 50%")));
    QStringList frames;
    for (QGroupBox* frame : view->findChildren<QGroupBox*>())
        frames.append(frame->title());
    EXPECT_TRUE(frames.contains(QString::fromUtf8("Tama\xc3\xb1o de fuente")));
    EXPECT_TRUE(frames.contains(QStringLiteral("Media Player")));
}

TEST_F(OptionViewFixture, AClickChangesTheSwitchAtOnce)
{
    // Each click writes its switch at once. Fuente button 7 gives FontSize 8, while Option1 button
    // 1 gives WritingStyle 1.
    click(view->checkBox(Check::Check12));
    EXPECT_FALSE(options.PrivateAlert);
    click(view->checkBox(Check::Check10));
    EXPECT_EQ(options.SeparateMessages, 1);
    click(view->optionButton(Group::Fuente, 7));
    EXPECT_EQ(options.FontSize, 8);
    click(view->optionButton(Group::Option1, 1));
    EXPECT_EQ(options.WritingStyle, 1);
    click(view->checkBox(Check::Check11));
    EXPECT_TRUE(options.ComplainAboutCapitals);
}

TEST_F(OptionViewFixture, RoomChoicesFollowTheirBox)
{
    // VerPriv choice 2 is enabled only while Check4 is ticked; greying it out keeps its checked
    // state.
    QRadioButton* all = view->optionButton(Group::VerPriv, 2);
    EXPECT_FALSE(all->isEnabled());
    click(view->checkBox(Check::Check4));
    EXPECT_TRUE(options.ReadPrivatesInChat);
    EXPECT_TRUE(all->isEnabled());
    click(all);
    EXPECT_EQ(options.VerPriv, 2);
    click(view->checkBox(Check::Check4));
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(all->isChecked()) << "greyed out, the choice stays";
}

// Closing hides both the view and the logic without deleting the view. Showing the logic again
// keeps Check7 ticked, and Escape hides the logic too.
TEST_F(OptionViewFixture, ClosingHidesAndReopeningShowsTheSameTicks)
{
    click(view->checkBox(Check::Check7));
    view->close();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(logic.isVisible());
    EXPECT_TRUE(view) << "hidden, not destroyed";
    logic.show();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->checkBox(Check::Check7)->isChecked());
    EXPECT_TRUE(options.AllowInvitations);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(logic.isVisible());
}

// Moving the slider emits volumeRequested once and updates the label. setVolumeFromBar moves the
// slider without asking again.
TEST_F(OptionViewFixture, TheSliderAsksForTheVolumeAndFollowsTheBar)
{
    QList<int> asked;
    QObject::connect(&logic, &FrmOption::volumeRequested, [&](int value) { asked.append(value); });
    view->slider()->setValue(70);
    EXPECT_EQ(asked, QList<int>{70});
    EXPECT_EQ(view->volumeLabel()->text(), QStringLiteral("Volumen 70%"));
    logic.setVolumeFromBar(20);
    EXPECT_EQ(view->slider()->value(), 20);
    EXPECT_EQ(asked, QList<int>{70});
}

}  // namespace
