/*
 * Tests the private-message windows and the answering machine. PrivateWindows keeps a slot table
 * of FrmPrivado windows, with slot 0 left empty, and finds a window by its current caption. It
 * opens a window when asked to, or when a message arrives, with a bound on the windows that
 * messages can open, and it raises an alert before showing a new sender's window. FrmPrivado
 * writes each received or sent line into its HTML view as one script statement, scrolls after the
 * write and retries a refused write once. Contestador fills a reply template with the nick and the
 * time, and answers each nick at most once every five minutes. RecordingPrivateHost records sent
 * lines, alerts and saves, and drives a fake clock that reads 12:00:00 at the start.
 */
#include "conversations/Contestador.h"
#include "conversations/FrmPrivado.h"
#include "conversations/PrivateWindows.h"
#include "conversations/RecordingPrivateHost.h"
#include "display/Renderer.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <deque>

using namespace quibra;
using conversations::Contestador;
using conversations::FrmPrivado;
using conversations::PrivateWindows;
using RandomMode = compose::MainComposer::RandomMode;

namespace {

// These are the control characters used by the raw line formats. A received line is kBold, a
// space, the nick, " : ", kReset, then the text.
const QChar kBold(2);
const QChar kReset(15);
const QChar kColor(3);
// The y that every successful write scrolls the view to, with x at 0.
constexpr int kBottom = 800000000;

QString code(int n)
{
    // Pads to two digits with zeros, so code(4) is kColor followed by "04".
    return kColor + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A chat view whose first `refusals` writes are refused; it logs writes and scrolls in order.
class RefusingView final : public platform::HtmlView {
public:
    explicit RefusingView(int refusals) : refusals_(refusals) {}
    void setDocumentHtml(const QString& html) override { source = html; }
    QString documentHtml() const override { return source; }
    bool execScript(const QString& statement, const QString&) override
    {
        // The counter is tested before it is decremented. With RefusingView(1) the first call sees
        // 1 and is refused, and every later call is accepted.
        const bool ok = refusals_-- <= 0;
        log.append((ok ? QStringLiteral("write ") : QStringLiteral("refused ")) + statement);
        return ok;
    }
    // Scrolls go into the same log as writes, so tests can check that a scroll follows its write.
    void scrollTo(int x, int y) override { log.append(QStringLiteral("scroll %1,%2").arg(x).arg(y)); }
    void highlightLast() override {}

    QString source;
    QStringList log;

private:
    int refusals_;
};

struct PrivateFixture : ::testing::Test {
    test::RecordingPrivateHost host;
    QList<test::FakeHtmlView*> views;  // in the order the windows opened
    // The factory runs once for each window opened, so views[i] is the view of the i-th window in
    // opening order. That index stays the same after earlier windows close.
    PrivateWindows privates{host, [this] {
                                auto view = std::make_unique<test::FakeHtmlView>();
                                views.append(view.get());
                                return view;
                            }};
    QList<FrmPrivado*> opened;
    QStringList shows;  // "<caption> activate|quiet", in order

    PrivateFixture()
    {
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
        // Every window that opens has its showRequested recorded as its caption plus "activate" or
        // "quiet".
        QObject::connect(&privates, &PrivateWindows::opened, [this](FrmPrivado* w) {
            opened.append(w);
            QObject::connect(w, &FrmPrivado::showRequested, [this, w](bool activate) {
                shows.append(w->caption() + (activate ? QStringLiteral(" activate") : QStringLiteral(" quiet")));
            });
        });
    }

    // The statement New_msg runs for `html` with the host's settings.
    QString statementFor(const QString& putomsg) const
    {
        // Expected statements come from the same display function with the host's font size, so
        // tests don't hard-code the markup of every line.
        display::RenderSettings s;
        s.FontSize = host.opts.FontSize;
        s.EmoticonBaseUrl = QStringLiteral("emo/");
        s.PictureBaseUrl = QStringLiteral("pic/");
        return display::privateViewStatement(putomsg, s);
    }
    static QString received(const QString& nick, const QString& text)
    {
        // received("ana", "hola") is the raw line a message from ana becomes before rendering.
        return kBold + QStringLiteral(" ") + nick + QStringLiteral(" : ") + kReset + text;
    }
    QStringList openCaptions() const
    {
        // Each slot gets an entry, with an empty string for a slot whose window is gone, so slot
        // positions are checked as well as captions.
        QStringList out;
        for (int slot = 0; slot < privates.slotCount(); ++slot)
            out.append(privates.at(slot) ? privates.at(slot)->caption() : QString());
        return out;
    }
    // Lets windows closed earlier go away, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// --- The window table -------------------------------------------------------

TEST_F(PrivateFixture, SlotZeroStaysEmptyAndEachWindowTakesTheNextSlot)
{
    // Before any window opens the table already has one slot, slot 0, and it is empty. Windows
    // start at slot 1.
    EXPECT_EQ(privates.slotCount(), 1);
    EXPECT_EQ(privates.at(0), nullptr);

    FrmPrivado* ana = privates.Abre_Privado(QStringLiteral("ana"));
    FrmPrivado* bob = privates.Abre_Privado(QStringLiteral("bob"));

    EXPECT_EQ(openCaptions(), (QStringList{"", "Privado Con : ana", "Privado Con : bob"}));
    EXPECT_EQ(opened, (QList<FrmPrivado*>{ana, bob}));
    EXPECT_EQ(ana->nick(), QStringLiteral("ana"));
    EXPECT_EQ(&ana->view(), views.at(0));
    // Windows opened through Abre_Privado ask to be activated.
    EXPECT_EQ(shows, (QStringList{"Privado Con : ana activate", "Privado Con : bob activate"}));
    // A new view starts with the time of day the window opened.
    EXPECT_EQ(views.at(0)->source, QStringLiteral("<center>Hora 12:00:00</center><br>"));
}

TEST_F(PrivateFixture, OpeningAnOpenNickOnlyBringsItUp)
{
    FrmPrivado* ana = privates.Abre_Privado(QStringLiteral("ana"));
    // The clock moves 61 s forward, so a rewritten opening line would differ. The view must still
    // have had exactly one setDocumentHtml.
    host.fakeClock.advance(61'000);
    EXPECT_EQ(privates.Abre_Privado(QStringLiteral("ana")), ana);
    EXPECT_EQ(privates.slotCount(), 2);
    EXPECT_EQ(shows, (QStringList{"Privado Con : ana activate", "Privado Con : ana activate"}));
    EXPECT_EQ(views.at(0)->sets, 1);  // the opening line is not written again

    // Other capitals are another caption, hence another window; empty opens nothing.
    EXPECT_NE(privates.Abre_Privado(QStringLiteral("Ana")), ana);
    // An empty nick returns nullptr and takes no slot.
    EXPECT_EQ(privates.Abre_Privado(QString()), nullptr);
    EXPECT_EQ(openCaptions(), (QStringList{"", "Privado Con : ana", "Privado Con : Ana"}));
    // The window for "Ana" opened after the 61 s advance, so its opening line reads 12:01:01.
    EXPECT_EQ(views.at(1)->source, QStringLiteral("<center>Hora 12:01:01</center><br>"));
}

TEST_F(PrivateFixture, AClosedWindowMatchesNothingAndReopeningTakesANewSlot)
{
    // The QPointer turns null once the window is deleted, which shows the close went all the way
    // through.
    QPointer<FrmPrivado> first = privates.Abre_Privado(QStringLiteral("ana"));
    privates.Abre_Privado(QStringLiteral("bob"));
    first->close();
    // close only schedules the deletion, and settle delivers it.
    settle();

    EXPECT_TRUE(first.isNull());  // its view went with it
    EXPECT_EQ(privates.at(1), nullptr);
    EXPECT_EQ(privates.find(QStringLiteral("ana")), nullptr);
    EXPECT_EQ(privates.findByCaption(QStringLiteral("Privado Con : ana")), nullptr);

    FrmPrivado* again = privates.Abre_Privado(QStringLiteral("ana"));
    // Reopening takes a new slot, slot 3, rather than reusing the freed slot 1.
    EXPECT_EQ(openCaptions(), (QStringList{"", "", "Privado Con : bob", "Privado Con : ana"}));
    EXPECT_EQ(privates.find(QStringLiteral("ana")), again);

    // A message for the nick now goes to the new window only.
    privates.MsgPrvComming(QStringLiteral("ana"), QStringLiteral("hola"));
    // Views follow opening order: 0 is the closed window, 1 is bob's and 2 is the reopened ana
    // window.
    EXPECT_EQ(views.at(1)->statements.size(), 0);
    EXPECT_EQ(views.at(2)->statements, QStringList{statementFor(received("ana", "hola"))});
}

// find compares the nick's caption with each window's current caption, scanning from the lowest
// slot. A window's own nick does not decide the match.
TEST_F(PrivateFixture, AWindowIsFoundUnderItsCurrentCaptionFirstSlotFirst)
{
    FrmPrivado* ana = privates.Abre_Privado(QStringLiteral("ana"));
    FrmPrivado* bob = privates.Abre_Privado(QStringLiteral("bob"));

    // bob's window now reads as ana's: ana's own window, in the earlier slot, still comes first.
    bob->setCaption(QStringLiteral("Privado Con : ana"));
    EXPECT_EQ(privates.find(QStringLiteral("bob")), nullptr);
    EXPECT_EQ(privates.find(QStringLiteral("ana")), ana);

    ana->setCaption(QStringLiteral("Privado Con : Ana"));
    // Ana's window now reads "Ana", so "ana" is found only through bob's window in slot 2.
    EXPECT_EQ(privates.find(QStringLiteral("ana")), bob);
    EXPECT_EQ(privates.find(QStringLiteral("Ana")), ana);

    // Back under a caption a later slot holds, the earlier slot comes first again.
    ana->setCaption(QStringLiteral("Privado Con : ana"));
    EXPECT_EQ(privates.find(QStringLiteral("ana")), ana);
    EXPECT_EQ(privates.find(QStringLiteral("Ana")), nullptr);
    // No settle here: a closed window drops out of lookups at once, before it is deleted.
    ana->close();
    EXPECT_EQ(privates.find(QStringLiteral("ana")), bob);
}

// --- Routing of received private messages -----------------------------------

TEST_F(PrivateFixture, AFloodOfNewSendersOpensABoundedNumberOfWindows)
{
    // With alerts off, each message opens its window without any alert.
    host.opts.PrivateAlert = false;
    // The bound applies only to windows opened by arriving messages. Abre_Privado can still open
    // windows beyond it, as the end of the test shows.
    const int max = PrivateWindows::kMaxOpenWindows;
    for (int i = 0; i < max; ++i)
        ASSERT_TRUE(privates.MsgPrvComming(QStringLiteral("bot%1").arg(i), QStringLiteral("spam")));
    EXPECT_EQ(privates.openCount(), max);

    // One more sender gets no window; known senders still reach theirs.
    EXPECT_FALSE(privates.MsgPrvComming(QStringLiteral("otro"), QStringLiteral("hola")));
    EXPECT_EQ(privates.find(QStringLiteral("otro")), nullptr);
    EXPECT_EQ(privates.openCount(), max);
    EXPECT_TRUE(privates.MsgPrvComming(QStringLiteral("bot7"), QStringLiteral("sigo")));
    // bot7 was the eighth window opened, so its view is views.at(7). It holds two statements,
    // "spam" and "sigo".
    EXPECT_EQ(views.at(7)->statements.size(), 2);

    // A closed window makes room again; the user opens windows beyond the bound.
    privates.find(QStringLiteral("bot0"))->close();
    settle();
    EXPECT_TRUE(privates.MsgPrvComming(QStringLiteral("otro"), QStringLiteral("hola")));
    EXPECT_NE(privates.find(QStringLiteral("otro")), nullptr);
    EXPECT_NE(privates.Abre_Privado(QStringLiteral("amiga")), nullptr);
    // Counting up: bot1 to bot(max-1) make max-1 windows, plus otro and amiga, for max+1 in all.
    EXPECT_EQ(privates.openCount(), max + 1);
}

TEST_F(PrivateFixture, ReceivedMessagesFindTheirWindowOrOpenOne)
{
    struct Arrival {
        const char* nick;
        const char* text;
    };
    struct Case {
        const char* name;
        bool alertOn;
        std::vector<Arrival> arrivals;
        QStringList captions;                 // open windows by slot afterwards
        std::vector<QStringList> perWindow;   // what each opened window was given
        QStringList alertTitles;
        QStringList shows;
    };
    // A nick holding PING or PRIVMSG anywhere opens nothing, while the same words inside a text
    // pass through unchanged. An empty nick or an empty text is dropped before any window opens.
    const Case cases[] = {
        {"a new sender opens a window, is alerted and shown",
         true,
         {{"ana", "hola"}},
         {"", "Privado Con : ana"},
         {{received("ana", "hola")}},
         {"Privado Con : ana"},
         {"Privado Con : ana quiet"}},
        {"a second message reuses the window, without alert or show",
         true,
         {{"ana", "hola"}, {"ana", "sigues?"}},
         {"", "Privado Con : ana"},
         {{received("ana", "hola"), received("ana", "sigues?")}},
         {"Privado Con : ana"},
         {"Privado Con : ana quiet"}},
        {"the same nick in other capitals opens a second window",
         true,
         {{"ana", "hola"}, {"ANA", "soy yo"}},
         {"", "Privado Con : ana", "Privado Con : ANA"},
         {{received("ana", "hola")}, {received("ANA", "soy yo")}},
         {"Privado Con : ana", "Privado Con : ANA"},
         {"Privado Con : ana quiet", "Privado Con : ANA quiet"}},
        {"without the alert option the window still opens and shows",
         false,
         {{"ana", "hola"}},
         {"", "Privado Con : ana"},
         {{received("ana", "hola")}},
         {},
         {"Privado Con : ana quiet"}},
        {"an empty text or nick is dropped",
         true,
         {{"ana", ""}, {"", "hola"}},
         {""},
         {},
         {},
         {}},
        {"a sender whose nick holds PING or PRIVMSG is still refused",
         true,
         {{"xPINGx", "hola"}, {"PRIVMSGer", "hola"}},
         {""},
         {},
         {},
         {}},
        {"texts holding protocol words are shown whole",
         true,
         {{"ana", "un PING para ti"},
          {"ana", "PRIVMSG es el comando"},
          {"ana", "JOIN #sala: ven"},
          {"ana", "me voy, QUIT: adios"},
          {"ana", "JOIN sin dos puntos"}},
         {"", "Privado Con : ana"},
         {{received("ana", "un PING para ti"), received("ana", "PRIVMSG es el comando"),
           received("ana", "JOIN #sala: ven"), received("ana", "me voy, QUIT: adios"),
           received("ana", "JOIN sin dos puntos")}},
         {"Privado Con : ana"},
         {"Privado Con : ana quiet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own host and table, so no windows, alerts or views carry over from
        // one case to the next.
        test::RecordingPrivateHost h;
        h.state.CurrentNick = QStringLiteral("yo");
        h.opts.PrivateAlert = c.alertOn;
        QList<test::FakeHtmlView*> made;
        PrivateWindows table(h, [&made] {
            auto v = std::make_unique<test::FakeHtmlView>();
            made.append(v.get());
            return v;
        });
        QStringList shown;
        QObject::connect(&table, &PrivateWindows::opened, [&](FrmPrivado* w) {
            QObject::connect(w, &FrmPrivado::showRequested, [&, w](bool activate) {
                // Shown only once the message is in and the alert raised.
                EXPECT_FALSE(made.last()->statements.isEmpty());
                // This check makes the show come after the write and the alert. For example, when
                // the second window shows, shown holds one entry, so two alerts are expected when
                // alerts are on.
                EXPECT_EQ(h.alerts.size(), c.alertOn ? int(shown.size()) + 1 : 0);
                shown.append(w->caption() + (activate ? QStringLiteral(" activate") : QStringLiteral(" quiet")));
            });
        });

        for (const Arrival& a : c.arrivals)
            table.MsgPrvComming(QString::fromLatin1(a.nick), QString::fromLatin1(a.text));

        QStringList captions;
        for (int slot = 0; slot < table.slotCount(); ++slot)
            captions.append(table.at(slot) ? table.at(slot)->caption() : QString());
        EXPECT_EQ(captions, c.captions);
        // ASSERT ends the case here, so perWindow is never indexed past its size.
        ASSERT_EQ(made.size(), int(c.perWindow.size()));
        for (int i = 0; i < made.size(); ++i) {
            QStringList expected;
            for (const QString& msg : c.perWindow[size_t(i)])
                expected.append(statementFor(msg));
            EXPECT_EQ(made[i]->statements, expected);
        }
        QStringList titles;
        for (const auto& alert : h.alerts) {
            titles.append(alert.title);
            // Private-message alerts carry no link.
            EXPECT_EQ(alert.link, QString());
        }
        EXPECT_EQ(titles, c.alertTitles);
        EXPECT_EQ(shown, c.shows);
    }
}

TEST_F(PrivateFixture, ANewSendersWindowShowsOnceItsAlertIsDone)
{
    // With this off, the host keeps the alert's completion callback instead of running it, and the
    // show waits for that callback.
    host.finishAlertsAtOnce = false;
    host.opts.PrivateAlert = true;
    privates.MsgPrvComming(QStringLiteral("ana"), QStringLiteral("hola"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(shows.isEmpty());  // the alert is still up
    ASSERT_TRUE(host.pendingAlertDone);
    // std::exchange empties pendingAlertDone before the call, so the callback runs only once.
    std::exchange(host.pendingAlertDone, {})();
    EXPECT_EQ(shows, QStringList{QStringLiteral("Privado Con : ana quiet")});
}

TEST_F(PrivateFixture, TheAlertCarriesTheWholeText)
{
    privates.MsgPrvComming(QStringLiteral("ana"), QStringLiteral("te mando un PING: ya"));
    ASSERT_EQ(host.alerts.size(), 1);
    // The alert body is the raw text, protocol words included, and the title is the window's
    // caption.
    EXPECT_EQ(host.alerts.first().body, QStringLiteral("te mando un PING: ya"));
    EXPECT_EQ(host.alerts.first().title, QStringLiteral("Privado Con : ana"));
}

// --- What a private window shows --------------------------------------------

TEST_F(PrivateFixture, ReceivedMessagesAreWrittenAsTheirExactStatementAndScrolled)
{
    struct Case {
        const char* name;
        QString nick;
        QString text;
        QString statement;
    };
    // Each line is wrapped in document.writeln('...'). Apostrophes, including those of generated
    // font tags, get a backslash, and the nick's angle brackets become entities with an escaped
    // semicolon. A text holding "font" gets one more closing tag.
    const Case cases[] = {
        {"plain text", "ana", "hola",
         "document.writeln('<b> ana : </i></u></b></font>hola</b><br>');"},
        {"apostrophe and a colour code", "ana", "it's " + code(4) + "rojo",
         "document.writeln('<b> ana : </i></u></b></font>it\\'s <font color=\\'red\\' size=4 \\' "
         "STYLE=\\'background: white\\'>rojo</b></font><br>');"},
        {"a word holding font gets one closing tag more", "ana", "fontanero",
         "document.writeln('<b> ana : </i></u></b></font>fontanero</font></b><br>');"},
        {"angle brackets of a nick never become markup", "a<b>", "x",
         "document.writeln('<b> a&lt\\;b&gt\\; : </i></u></b></font>x</b><br>');"},
    };
    FrmPrivado* window = privates.Abre_Privado(QStringLiteral("ana"));
    test::FakeHtmlView* view = views.first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->statements.clear();
        // The scroll is reset to -1,-1 so each case must scroll again on its own.
        view->lastScroll = {-1, -1};
        window->messageReceived(c.nick, c.text);
        EXPECT_EQ(view->statements, QStringList{c.statement});
        EXPECT_EQ(view->lastScroll, std::make_pair(0, kBottom));
    }
}

TEST_F(PrivateFixture, TheCaptionFollowsTheSenderButNotTheOwnNick)
{
    FrmPrivado* window = privates.Abre_Privado(QStringLiteral("ana"));
    int changes = 0;
    QObject::connect(window, &FrmPrivado::captionChanged, [&] { ++changes; });

    // A sender equal to the own nick in exact letter case leaves the caption alone. "Yo" differs
    // only in case, yet it counts as another sender, so the caption, the nick and find all follow
    // it, and captionChanged fires once.
    window->messageReceived(QStringLiteral("yo"), QStringLiteral("eco"));
    EXPECT_EQ(window->caption(), QStringLiteral("Privado Con : ana"));
    window->messageReceived(QStringLiteral("Yo"), QStringLiteral("otra grafia"));
    EXPECT_EQ(window->caption(), QStringLiteral("Privado Con : Yo"));
    EXPECT_EQ(window->nick(), QStringLiteral("Yo"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(privates.find(QStringLiteral("Yo")), window);
}

TEST(PrivateRetry, ARefusedWriteIsTriedOnceMoreHalfASecondLater)
{
    test::RecordingPrivateHost host;
    // The window owns the view through the unique_ptr. The raw pointer is kept only to read the
    // log.
    auto* view = new RefusingView(1);
    FrmPrivado window(host, QStringLiteral("ana"), std::unique_ptr<platform::HtmlView>(view));
    const QString first = QStringLiteral("document.writeln('<b> ana : </i></u></b></font>uno</b><br>');");
    const QString second = QStringLiteral("document.writeln('<b> ana : </i></u></b></font>dos</b><br>');");
    const QString scroll = QStringLiteral("scroll 0,800000000");

    window.messageReceived(QStringLiteral("ana"), QStringLiteral("uno"));
    EXPECT_EQ(view->log, QStringList{"refused " + first});

    // Other lines go on being shown while the retry waits.
    host.fakeClock.advance(200);
    window.messageReceived(QStringLiteral("ana"), QStringLiteral("dos"));
    host.fakeClock.advance(299);
    // Timeline: at 0 "uno" is refused and not scrolled. At 200 "dos" is written and scrolled. At
    // 499 the retry has not run yet. At 500 "uno" is written again and scrolled, and after that
    // nothing more happens.
    EXPECT_EQ(view->log, (QStringList{"refused " + first, "write " + second, scroll}));

    host.fakeClock.advance(1);
    EXPECT_EQ(view->log, (QStringList{"refused " + first, "write " + second, scroll, "write " + first, scroll}));
    host.fakeClock.advance(10'000);
    EXPECT_EQ(view->log.size(), 5);
}

TEST(PrivateRetry, TheSecondRefusalIsLeftAloneAndAClosedWindowIsNotWritten)
{
    struct Case {
        const char* name;
        bool closeMeanwhile;
        QStringList after;  // log kinds after the wait
    };
    const Case cases[] = {
        {"refused twice: written and scrolled once more, then given up", false, {"refused", "refused", "scroll"}},
        {"closed while waiting: nothing more", true, {"refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingPrivateHost host;
        // RefusingView(5) refuses every write in this test, including the retry. After the retry
        // is refused the view is still scrolled, and no further retry is scheduled.
        auto* view = new RefusingView(5);
        FrmPrivado window(host, QStringLiteral("ana"), std::unique_ptr<platform::HtmlView>(view));
        window.New_msg(QStringLiteral("hola"));
        if (c.closeMeanwhile)
            window.close();
        host.fakeClock.advance(60'000);
        QStringList kinds;
        for (const QString& entry : view->log)
            kinds.append(entry.section(u' ', 0, 0));
        EXPECT_EQ(kinds, c.after);
    }
}

TEST(PrivateRetry, AWindowThatIsGoneIsNotWritten)
{
    test::RecordingPrivateHost host;
    auto window = std::make_unique<FrmPrivado>(host, QStringLiteral("ana"), std::make_unique<RefusingView>(5));
    window->New_msg(QStringLiteral("hola"));
    window.reset();
    host.fakeClock.advance(1'000);  // must not touch the destroyed view
    // Destroying the window also removed its pending retry timer from the fake clock.
    EXPECT_EQ(host.fakeClock.pendingSingleShots(), 0u);
}

// --- Sending from a private window ------------------------------------------

TEST_F(PrivateFixture, SendFollowsTheMainWindowsRandomColourMode)
{
    struct Case {
        const char* name;
        RandomMode mode;
        QString typed;
        QString sentText;   // what SendMsg is given
        QString line;       // the line that goes out ("" for none)
        QString rendered;   // what the window renders after the own prefix
    };
    // In word mode each word gets a colour code and a trailing blank. The line that goes out drops
    // that last blank, while the window renders it.
    const QString a2b3 = "a" + code(2) + " b" + code(3) + " ";
    const QString letters = code(1) + "a" + code(2) + "b" + code(2);
    const Case cases[] = {
        {"normal writing", RandomMode::Normal, "hola", "hola", "PRIVMSG ana : hola", "hola"},
        {"a colour per word", RandomMode::Words, "a b", a2b3, "PRIVMSG ana : a" + code(2) + " b" + code(3), a2b3},
        {"a colour per letter", RandomMode::Letters, "ab", letters, "PRIVMSG ana : " + letters,
         letters + "</font>"},
        {"an empty text sends nothing but is still shown", RandomMode::Normal, "", "", "", ""},
        {"blanks only send nothing either", RandomMode::Normal, "   ", "   ", "", "   "},
    };
    FrmPrivado* window = privates.Abre_Privado(QStringLiteral("ana"));
    test::FakeHtmlView* view = views.first();
    // An own line has no space before the nick, unlike a received line.
    const QString prefix = kBold + QStringLiteral("yo : ") + kReset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window reads the random mode from the host's main composer each time it sends.
        host.mainComposer.setRandomMode(c.mode);
        host.sendMsgs.clear();
        host.sent.clear();
        view->statements.clear();
        window->setText1(c.typed);

        window->sendClicked();

        // SendMsg is called once even for an empty or blank text. It is the outgoing line that is
        // left out, and the own prefix is still rendered.
        ASSERT_EQ(host.sendMsgs.size(), 1);
        EXPECT_EQ(host.sendMsgs.first(), std::make_pair(c.sentText, QStringLiteral("ana")));
        EXPECT_EQ(host.sent, c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        EXPECT_EQ(view->statements, QStringList{statementFor(prefix + c.rendered)});
        // The text box is cleared after every send.
        EXPECT_EQ(window->Text1(), QString());
    }
}

TEST_F(PrivateFixture, SaveAndCloseOfTheMenu)
{
    FrmPrivado* window = privates.Abre_Privado(QStringLiteral("ana"));
    int closes = 0;
    QObject::connect(window, &FrmPrivado::closed, [&] { ++closes; });

    window->save();
    // save hands the window's own view to the host.
    EXPECT_EQ(host.savedViews, QList<platform::HtmlView*>{views.first()});

    window->close();
    window->close();
    // closed fires only once, even when close is called twice.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(host.sent.isEmpty());  // closing tells the server nothing
    // A closed window neither sends nor shows.
    window->setText1(QStringLiteral("hola"));
    window->sendClicked();
    window->messageReceived(QStringLiteral("ana"), QStringLiteral("sigo"));
    EXPECT_TRUE(host.sendMsgs.isEmpty());
    EXPECT_TRUE(views.first()->statements.isEmpty());
}

// --- The answering machine --------------------------------------------------

struct ContestadorFixture : ::testing::Test {
    test::RecordingPrivateHost host;
    Contestador machine{host};
};

// With no stored template the box shows the default text. show() then replaces whatever was typed
// with the stored Contestadora and emits showRequested once.
TEST_F(ContestadorFixture, TheBoxShowsTheStoredTemplateOrTheDefaultOne)
{
    EXPECT_EQ(machine.Text1(), QStringLiteral("Estimado (USUARIO) en estos momentos  \r\n"
                                              "(HORA) no me encuentro disponible. Gracias \r\n"
                                              "por el Privado.\r\n"));
    host.userSettings.Contestadora = QStringLiteral("Vuelvo pronto, (USUARIO).");
    int shows = 0;
    QObject::connect(&machine, &Contestador::showRequested, [&] { ++shows; });

    machine.setText1(QStringLiteral("a medio escribir"));
    machine.show();
    EXPECT_EQ(machine.Text1(), QStringLiteral("Vuelvo pronto, (USUARIO)."));
    EXPECT_EQ(shows, 1);
}

TEST_F(ContestadorFixture, TheSwitchAndItsCaption)
{
    EXPECT_FALSE(machine.isActive());
    // Before any switch the caption is "Activar Contestadora". After switching on it is
    // "Desactivar", and after switching off "Activar". setActive writes
    // host.opts.AnsweringMachineOn.
    EXPECT_EQ(machine.switchCaption(), QStringLiteral("Activar Contestadora"));
    machine.setActive(true);
    EXPECT_TRUE(host.opts.AnsweringMachineOn);
    EXPECT_EQ(machine.switchCaption(), QStringLiteral("Desactivar"));
    machine.setActive(false);
    EXPECT_FALSE(host.opts.AnsweringMachineOn);
    EXPECT_EQ(machine.switchCaption(), QStringLiteral("Activar"));
}

TEST_F(ContestadorFixture, AceptarStoresTheTemplateSavesAndHidesKeepingTheSwitch)
{
    int hides = 0;
    QObject::connect(&machine, &Contestador::hideRequested, [&] { ++hides; });
    machine.setActive(true);
    machine.setText1(QStringLiteral("Hola (USUARIO)\r\nvuelvo a las 9"));

    // accept stores the typed text, saves the settings once and asks to hide, and it leaves the
    // switch on.
    machine.accept();

    EXPECT_EQ(host.userSettings.Contestadora, QStringLiteral("Hola (USUARIO)\r\nvuelvo a las 9"));
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(machine.isActive());
}

TEST_F(ContestadorFixture, TheReplyFillsInTheNickAndTheTimeAndTravelsOnOneLine)
{
    struct Case {
        const char* name;
        QString templ;
        QString line;
    };
    // Every (USUARIO) and (HORA) is replaced, in exact case only. A CR LF pair and a lone CR or LF
    // each become one space, and a final break leaves nothing. So "momentos  \r\n(HORA)" gives
    // "momentos", three spaces and "12:00:00".
    const Case cases[] = {
        {"the default template", Contestador::defaultTemplate(),
         "PRIVMSG ana : Estimado ana en estos momentos   12:00:00 no me encuentro disponible. Gracias  por el "
         "Privado."},
        {"every occurrence, exact letter case only", "(USUARIO) (USUARIO) (usuario) (HORA)(HORA)",
         "PRIVMSG ana : ana ana (usuario) 12:00:0012:00:00"},
        {"line breaks of a typed template", "uno\ndos\rtres", "PRIVMSG ana : uno dos tres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contestador m(host);
        host.sent.clear();
        m.setText1(c.templ);
        EXPECT_TRUE(m.contesta(QStringLiteral("ana")));
        EXPECT_EQ(host.sent, QStringList{c.line});
        EXPECT_EQ(m.Text1(), c.templ);  // every reply is filled afresh
    }
}

TEST_F(ContestadorFixture, TwoNicksEachGetTheirOwnNickAndTime)
{
    machine.setText1(QStringLiteral("(USUARIO) a las (HORA)"));
    machine.contesta(QStringLiteral("ana"));
    host.fakeClock.advance(61'000);
    machine.contesta(QStringLiteral("bob"));
    // The time is read at each reply, so bob's reply, 61 s later, reads 12:01:01.
    EXPECT_EQ(host.sent, (QStringList{"PRIVMSG ana : ana a las 12:00:00", "PRIVMSG bob : bob a las 12:01:01"}));
}

TEST_F(ContestadorFixture, TheSameNickIsAnsweredAtMostOnceEveryFiveMinutes)
{
    struct Step {
        const char* name;
        qint64 at;  // ms since the start
        const char* nick;
        bool answered;
    };
    // The interval belongs to each nick without regard to case and runs from the last reply sent.
    // Refused attempts do not restart it: ana is refused at 1 000, 2 000 and 299 999, answered at
    // 300 000, and refused again at 599 999.
    const Step steps[] = {
        {"first message", 0, "ana", true},
        {"right after", 1'000, "ana", false},
        {"the same nick in other capitals", 2'000, "ANA", false},
        {"another nick is answered", 3'000, "bob", true},
        {"just before five minutes", 299'999, "ana", false},
        {"five minutes after the reply", 300'000, "ana", true},
        {"the interval starts again from that reply", 599'999, "ana", false},
        {"and bob's own interval is over", 303'000 + 1'000'000, "bob", true},
    };
    machine.setText1(QStringLiteral("ocupado"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The clock only moves forward by the difference, so the steps must be in rising order of
        // time.
        host.fakeClock.advance(s.at - host.fakeClock.elapsedMs());
        host.sent.clear();
        EXPECT_EQ(machine.contesta(QString::fromLatin1(s.nick)), s.answered);
        EXPECT_EQ(host.sent.size(), s.answered ? 1 : 0);
    }
}

TEST(ContestadorLoop, TwoAnsweringMachinesStopAfterOneReplyEach)
{
    // Each machine's reply arrives as a private message at the other one.
    test::RecordingPrivateHost hostA, hostB;
    hostA.state.CurrentNick = QStringLiteral("ana");
    hostB.state.CurrentNick = QStringLiteral("bob");
    Contestador a(hostA), b(hostB);
    // The loop starts with bob's message to machine a. Each reply is queued as a message to the
    // other machine, from the replier's own nick.
    std::deque<std::pair<Contestador*, QString>> inbox{{&a, QStringLiteral("bob")}};
    int delivered = 0;
    // The cap of 100 deliveries ends the loop even if the machines kept answering each other.
    while (!inbox.empty() && delivered < 100) {
        auto [machine, from] = inbox.front();
        inbox.pop_front();
        ++delivered;
        if (machine->contesta(from))
            inbox.emplace_back(machine == &a ? &b : &a, machine == &a ? QStringLiteral("ana") : QStringLiteral("bob"));
    }
    EXPECT_EQ(hostA.sent.size(), 1);
    EXPECT_EQ(hostB.sent.size(), 1);
    EXPECT_EQ(delivered, 3);  // bob's message, a's reply, b's reply, which a leaves unanswered
}

}  // namespace
