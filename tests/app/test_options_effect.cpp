// The options dialog against the main window: a click changes what the very
// next message does, with nothing else in between.
#include "app/FrmMain.h"
#include "config/FrmOption.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using config::FrmOption;
using Check = FrmOption::Check;
using Group = FrmOption::Group;

namespace {

// A connected client with its sent lines, view statements and scroll count reset, so each case
// sees only what its one action causes.
struct World : test::ClientWorld<> {
    // The dialog edits session.options directly, so a click takes effect with no apply step.
    FrmOption frmOption{session.options};

    World()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        clock.advance(1000);
        socket.clearSent();
        view.statements.clear();
        view.scrolls = 0;
    }
    // value() gives an empty string when nothing was shown, so the checks read false instead of
    // indexing out of range.
    QString lastStatement() const { return view.statements.value(view.statements.size() - 1); }
};

TEST(OptionsEffect, TheNextMessageFollowsTheClick)
{
    // click changes one option, next causes one message, and shows tells whether the option's
    // effect is visible in that message.
    struct Case {
        const char* name;
        std::function<void(FrmOption&)> click;
        std::function<void(World&)> next;  // what happens right after
        std::function<bool(const World&)> shows;  // true only when the option took effect
    };
    // Fuente index 7 gives size 8, and Option1 index 2 gives lower case. With joins hidden, the
    // user still enters the list and only the statement is left out.
    const Case cases[] = {
        {"font size 8 on the next room message", [](FrmOption& f) { f.choose(Group::Fuente, 7); },
         [](World& w) { w.frm.outgoing().cmdChat_Click(QStringLiteral("hola")); },
         [](const World& w) { return w.lastStatement().contains(QStringLiteral("<font size=8 fase=arial>")); }},
        {"separated messages get a border", [](FrmOption& f) { f.setTicked(Check::Check10, true); },
         [](World& w) { w.receive(":ana!u@h PRIVMSG #sala :hola"); },
         [](const World& w) { return w.lastStatement().contains(QStringLiteral("<table border=1 ")); }},
        {"lower-case writing", [](FrmOption& f) { f.choose(Group::Option1, 2); },
         [](World& w) { w.frm.outgoing().cmdChat_Click(QStringLiteral("Hola MUNDO")); },
         [](const World& w) { return w.socket.sentLines().value(0).contains(QStringLiteral("hola mundo")); }},
        {"no automatic scroll", [](FrmOption& f) { f.setTicked(Check::Check2, false); },
         [](World& w) { w.receive(":ana!u@h PRIVMSG #sala :hola"); },
         [](const World& w) { return !w.view.statements.isEmpty() && w.view.scrolls == 0; }},
        {"joins not shown", [](FrmOption& f) { f.setTicked(Check::Check1, false); },
         [](World& w) { w.receive(":ana!u@h JOIN :#sala"); },
         [](const World& w) { return w.frm.lstUsers().contains(QStringLiteral("ana")) && w.view.statements.isEmpty(); }},
    };
    // Each case runs in two fresh worlds: one untouched, to show the default differs, and one
    // after the click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            World before;
            c.next(before);
            // Without this check, a case whose shows() already holds by default would pass for
            // nothing.
            EXPECT_FALSE(c.shows(before)) << "the defaults behave otherwise";
        }
        World after;
        c.click(after.frmOption);
        c.next(after);
        // On failure, prints everything shown and sent, so the missing effect can be found.
        EXPECT_TRUE(c.shows(after)) << after.view.statements.join(u'\n').toStdString()
                                    << after.socket.sentLines().join(u'\n').toStdString();
    }
}

}  // namespace
