/*
 * Tests FrmOption, an options dialog that writes each control into an irc::OptionSwitches it is
 * given. Check boxes are named by the Check enum (setTicked, isTicked), and radio groups by the
 * Group enum (choose, selected, isEnabled). Each change reaches the switches at once and emits
 * `changed`. describe flattens every switch into one string, so comparing two strings shows any
 * field that moved. The last tests cover hiding and showing, the volume slider and the fixed
 * Spanish captions.
 */
#include "config/FrmOption.h"
#include "support/QtPrinters.h"


#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using config::FrmOption;
using Check = FrmOption::Check;
using Group = FrmOption::Group;

namespace {

// Every switch in one line, so a test sees any switch that moved.
QString describe(const irc::OptionSwitches& o)
{
    // Two chains of nine arg calls and a third of two, with every switch named beside its value,
    // so a mismatch reads field by field.
    return QStringLiteral("AllowPrivateWindows=%1 ReadPrivatesInChat=%2 PublishPrivates=%3 PublicAntiflood=%4 "
                          "PrivateAlert=%5 ShowUserMovement=%6 AutoScroll=%7 AllowInvitations=%8 FontSize=%9 ")
               .arg(o.AllowPrivateWindows)
               .arg(o.ReadPrivatesInChat)
               .arg(o.PublishPrivates)
               .arg(o.PublicAntiflood)
               .arg(o.PrivateAlert)
               .arg(o.ShowUserMovement)
               .arg(o.AutoScroll)
               .arg(o.AllowInvitations)
               .arg(o.FontSize) +
           QStringLiteral("SeparateMessages=%1 WritingStyle=%2 PublishListening=%3 ShowInMessenger=%4 "
                          "ComplainAboutCapitals=%5 AlertPrivatesInChat=%6 VerPriv=%7 PubPriv=%8 Donde=%9")
               .arg(o.SeparateMessages)
               .arg(o.WritingStyle)
               .arg(o.PublishListening)
               .arg(o.ShowInMessenger)
               .arg(o.ComplainAboutCapitals)
               .arg(o.AlertPrivatesInChat)
               .arg(o.VerPriv)
               .arg(o.PubPriv)
               .arg(o.Donde) +
           QStringLiteral(" ShowTime=%1 SaveLogs=%2").arg(o.ShowTime).arg(o.SaveLogs);
}

// `options` is declared first, so it exists when the dialog is built on it.
struct OptionFixture : ::testing::Test {
    irc::OptionSwitches options;
    FrmOption frmOption{options};
};

// A fresh dialog: the three room groups start greyed out because their boxes (Check4, Check5,
// Check8) start unticked. The font group sits on index 3, the same as size 4, and no writing style
// is chosen (-1). Building the dialog changes no switch.
TEST_F(OptionFixture, ControlsStartAsANewRunDoes)
{
    struct Case {
        const char* name;
        Check check;
        bool ticked;
    };
    // Each name is the caption of the box, pairing the enum value with the text the user sees.
    const Case cases[] = {
        {"Alerta Privados en Chat", Check::Check13, true},
        {"Alerta de Mensajes Privados", Check::Check12, true},
        {"Leer privados en ventana de chat.", Check::Check4, false},
        {"Publicar mensajes privados", Check::Check5, false},
        {"Permitir Ventanas Privadas.", Check::Check6, true},
        {"Separar Mensajes", Check::Check10, false},
        {"Mostrar movimiento de usuarios", Check::Check1, true},
        {"Barra de desplazamiento.", Check::Check2, true},
        {"Antiflood de mensajes publicos.", Check::Check3, false},
        {"Permitir Invitaciones", Check::Check7, false},
        {"Molestar al que use mayusculas", Check::Check11, false},
        {"Publicar lo que escucho", Check::Check8, false},
        {"Mostrar lo que escucho en Messenger", Check::Check9, false},
        {"Mostrar hora", Check::MostrarHora, false},
        {"Guardar registros", Check::GuardarRegistros, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmOption.isTicked(c.check), c.ticked);
    }
    struct GroupCase {
        const char* name;
        Group group;
        int selected;
        bool enabled;
    };
    const GroupCase groups[] = {
        {"VerPriv", Group::VerPriv, 0, false},
        {"PubPriv", Group::PubPriv, 0, false},
        {"Donde", Group::Donde, 0, false},
        {"font size 4", Group::Fuente, 3, true},
        {"writing style with no button chosen", Group::Option1, -1, true},
    };
    for (const GroupCase& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(frmOption.selected(g.group), g.selected);
        EXPECT_EQ(frmOption.isEnabled(g.group), g.enabled);
    }
    EXPECT_EQ(frmOption.Slider1(), 50);
    EXPECT_EQ(frmOption.volumeCaption(), QStringLiteral("Volumen 50%"));
    EXPECT_EQ(frmOption.currentTab(), FrmOption::Tab::Privados);
    EXPECT_FALSE(frmOption.isVisible());
    EXPECT_EQ(describe(options), describe(irc::OptionSwitches{})) << "the dialog alone changes nothing";
}

// Each case gets its own switches and dialog, acts on them, and compares with the defaults after
// `expect` has changed them. `changed` is only required when the expected switches differ from the
// defaults.
TEST_F(OptionFixture, EveryControlWritesItsSwitchAtOnce)
{
    using Act = std::function<void(FrmOption&)>;
    using Expect = std::function<void(irc::OptionSwitches&)>;
    struct Case {
        const char* name;
        Act act;
        Expect expect;  // applied to the defaults
    };
    // `tick` builds an act that sets one box; check and state are captured by value, so the lambda
    // outlives this call.
    auto tick = [](Check check, bool ticked) { return [=](FrmOption& f) { f.setTicked(check, ticked); }; };
    // Font buttons write the index plus one: index 7 gives size 8 and index 0 gives size 1.
    // Check10 writes 1, not -1. A room choice counts only after its box is ticked.
    const Case cases[] = {
        {"user movement off", tick(Check::Check1, false), [](auto& o) { o.ShowUserMovement = false; }},
        {"automatic scroll off", tick(Check::Check2, false), [](auto& o) { o.AutoScroll = false; }},
        {"public antiflood on", tick(Check::Check3, true), [](auto& o) { o.PublicAntiflood = true; }},
        {"privates read in chat", tick(Check::Check4, true), [](auto& o) { o.ReadPrivatesInChat = true; }},
        {"privates published", tick(Check::Check5, true), [](auto& o) { o.PublishPrivates = true; }},
        {"no private windows", tick(Check::Check6, false), [](auto& o) { o.AllowPrivateWindows = false; }},
        {"invitations allowed", tick(Check::Check7, true), [](auto& o) { o.AllowInvitations = true; }},
        {"publish what I listen to", tick(Check::Check8, true), [](auto& o) { o.PublishListening = true; }},
        {"show in messenger", tick(Check::Check9, true), [](auto& o) { o.ShowInMessenger = true; }},
        {"separate messages is 1, not -1", tick(Check::Check10, true), [](auto& o) { o.SeparateMessages = 1; }},
        {"complain about capitals", tick(Check::Check11, true), [](auto& o) { o.ComplainAboutCapitals = true; }},
        {"no private alert", tick(Check::Check12, false), [](auto& o) { o.PrivateAlert = false; }},
        {"no private line in chat", tick(Check::Check13, false), [](auto& o) { o.AlertPrivatesInChat = false; }},
        {"the time in front of messages", tick(Check::MostrarHora, true), [](auto& o) { o.ShowTime = true; }},
        {"logs kept", tick(Check::GuardarRegistros, true), [](auto& o) { o.SaveLogs = true; }},
        {"font size 8", [](FrmOption& f) { f.choose(Group::Fuente, 7); }, [](auto& o) { o.FontSize = 8; }},
        {"font size 1", [](FrmOption& f) { f.choose(Group::Fuente, 0); }, [](auto& o) { o.FontSize = 1; }},
        {"lower case writing", [](FrmOption& f) { f.choose(Group::Option1, 2); }, [](auto& o) { o.WritingStyle = 2; }},
        {"privates in every room",
         [](FrmOption& f) {
             f.setTicked(Check::Check4, true);
             f.choose(Group::VerPriv, 2);
         },
         [](auto& o) {
             o.ReadPrivatesInChat = true;
             o.VerPriv = 2;
         }},
        {"privates published in secondary rooms",
         [](FrmOption& f) {
             f.setTicked(Check::Check5, true);
             f.choose(Group::PubPriv, 1);
         },
         [](auto& o) {
             o.PublishPrivates = true;
             o.PubPriv = 1;
         }},
        {"the title published in every room",
         [](FrmOption& f) {
             f.setTicked(Check::Check8, true);
             f.choose(Group::Donde, 2);
         },
         [](auto& o) {
             o.PublishListening = true;
             o.Donde = 2;
         }},
        {"a greyed-out room choice cannot be clicked", [](FrmOption& f) { f.choose(Group::VerPriv, 2); },
         [](auto&) {}},
        {"a button beyond the group does nothing", [](FrmOption& f) { f.choose(Group::Fuente, 8); }, [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        irc::OptionSwitches options;
        FrmOption dialog(options);
        int changed = 0;
        // The connection ends when `dialog` is destroyed at the end of the iteration, so the
        // lambda's captures do not outlive it.
        QObject::connect(&dialog, &FrmOption::changed, [&] { ++changed; });
        c.act(dialog);
        irc::OptionSwitches expected;
        c.expect(expected);
        EXPECT_EQ(describe(options), describe(expected));
        if (describe(expected) != describe(irc::OptionSwitches{})) {
            EXPECT_GE(changed, 1) << "the view is told";
        }
    }
}

// Unticking a box greys its group but keeps both the chosen button and its switch; ticking again
// enables the group with the choice intact. The loop reuses the fixture's dialog, so afterwards
// all three groups and switches hold 1.
TEST_F(OptionFixture, RoomChoicesGreyOutWithTheirBoxAndKeepTheirChoice)
{
    struct Case {
        const char* name;
        Check box;
        Group group;
    };
    const Case cases[] = {
        {"Leer privados en ventana de chat.", Check::Check4, Group::VerPriv},
        {"Publicar mensajes privados", Check::Check5, Group::PubPriv},
        {"Publicar lo que escucho", Check::Check8, Group::Donde},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmOption.setTicked(c.box, true);
        EXPECT_TRUE(frmOption.isEnabled(c.group));
        frmOption.choose(c.group, 1);
        frmOption.setTicked(c.box, false);
        EXPECT_FALSE(frmOption.isEnabled(c.group));
        EXPECT_EQ(frmOption.selected(c.group), 1);
        frmOption.setTicked(c.box, true);
        EXPECT_TRUE(frmOption.isEnabled(c.group));
        EXPECT_EQ(frmOption.selected(c.group), 1);
    }
    // The Donde() accessor reports the same selection as the group.
    EXPECT_EQ(frmOption.Donde(), 1);
    EXPECT_EQ(options.Donde, 1);
    EXPECT_EQ(options.VerPriv, 1);
    EXPECT_EQ(options.PubPriv, 1);
}

// The three writing-style buttons act as one choice: each choose replaces the last and writes its
// index to WritingStyle. The order 1, 0, 2 moves both down and up.
TEST_F(OptionFixture, WritingStyleButtonsAreOneChoice)
{
    for (int button : {1, 0, 2}) {
        SCOPED_TRACE(button);
        frmOption.choose(Group::Option1, button);
        EXPECT_EQ(frmOption.selected(Group::Option1), button);
        EXPECT_EQ(options.WritingStyle, button);
    }
}

// close() only hides. The tick, the font choice and the tab survive, and visibleChanged is emitted
// for each show and close, in order.
TEST_F(OptionFixture, ClosingOnlyHidesAndKeepsEveryTick)
{
    QList<bool> visible;
    QObject::connect(&frmOption, &FrmOption::visibleChanged, [&](bool shown) { visible.append(shown); });
    frmOption.show();
    frmOption.setTicked(Check::Check7, true);
    frmOption.choose(Group::Fuente, 5);
    frmOption.setCurrentTab(FrmOption::Tab::General);
    frmOption.close();
    EXPECT_FALSE(frmOption.isVisible());
    frmOption.show();
    EXPECT_TRUE(frmOption.isVisible());
    EXPECT_TRUE(frmOption.isTicked(Check::Check7));
    EXPECT_EQ(frmOption.selected(Group::Fuente), 5);
    EXPECT_EQ(frmOption.currentTab(), FrmOption::Tab::General);
    EXPECT_EQ(visible, (QList<bool>{true, false, true}));
}

// Moving the slider updates the caption and emits volumeRequested. A value from the volume bar
// moves the slider and caption without emitting, so the bar is not asked again.
TEST_F(OptionFixture, TheSliderAndTheVolumeBarFollowEachOther)
{
    QList<int> asked;
    QObject::connect(&frmOption, &FrmOption::volumeRequested, [&](int value) { asked.append(value); });
    frmOption.sliderMoved(80);
    EXPECT_EQ(frmOption.volumeCaption(), QStringLiteral("Volumen 80%"));
    EXPECT_EQ(asked, QList<int>{80});

    frmOption.setVolumeFromBar(30);
    EXPECT_EQ(frmOption.Slider1(), 30);
    EXPECT_EQ(frmOption.volumeCaption(), QStringLiteral("Volumen 30%"));
    EXPECT_EQ(asked, QList<int>{80}) << "the bar is not asked back";
}

// Captions are static and compared exactly, so the double blanks inside them count. The font frame
// text is given as UTF-8 bytes for the accented letter, and the last Donde caption differs in case
// from VerPriv's.
TEST_F(OptionFixture, CaptionsAreTheGivenSpanishTexts)
{
    EXPECT_EQ(FrmOption::caption(), QStringLiteral("Opciones"));
    EXPECT_EQ(FrmOption::checkCaption(Check::Check1),
              QStringLiteral("Mostrar  movimiento de usuarios. (Entradas / Salidas)"));
    EXPECT_EQ(FrmOption::styleLabelCaption(), QStringLiteral("Estilo  escritura:"));
    EXPECT_EQ(FrmOption::fontFrameCaption(), QString::fromUtf8("Tama\xc3\xb1o de fuente"));
    EXPECT_EQ(FrmOption::groupCaptions(Group::VerPriv),
              (QStringList{QStringLiteral("Sala Principal"), QStringLiteral("Solo Salas Secundarias"),
                           QStringLiteral("Todas Las Salas")}));
    EXPECT_EQ(FrmOption::groupCaptions(Group::Donde).last(), QStringLiteral("Todas las salas"));
}

}  // namespace
