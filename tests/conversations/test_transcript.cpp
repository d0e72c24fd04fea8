// The time in front of shown messages and the logs, in room and private windows.

#include "conversations/FrmPrivado.h"
#include "conversations/FrmRoom.h"
#include "conversations/RecordingPrivateHost.h"
#include "conversations/RecordingRoomHost.h"
#include "display/Notices.h"
#include "display/Renderer.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::FrmPrivado;
using conversations::FrmRoom;

namespace {

// A fixed clock shared by both hosts: views must show the hour and minute as [21:05], while log
// lines carry the full date and time with seconds.
const QDateTime kNow(QDate(2024, 3, 9), QTime(21, 5, 7));

// An unreadable or absent file reads as <missing>, so a failed comparison shows that text rather
// than an empty string.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Builds the RenderSettings expected for the windows, so that roomStatement and privateStatement
// produce the exact statements to compare. Only FontSize and SeparateMessages come from the
// options.
display::RenderSettings settingsOf(const irc::OptionSwitches& o)
{
    display::RenderSettings s;
    s.FontSize = o.FontSize;
    s.SeparateMessages = o.SeparateMessages;
    s.EmoticonBaseUrl = QStringLiteral("emo/");
    s.PictureBaseUrl = QStringLiteral("pic/");
    return s;
}

struct Windows : ::testing::Test {
    test::RecordingRoomHost roomHost;
    // A raw pointer is kept while the window takes ownership. It is declared before room, so it is
    // set before room's initializer uses it.
    test::FakeHtmlView* roomView = new test::FakeHtmlView;
    FrmRoom room{roomHost, QStringLiteral("Amigos"), std::unique_ptr<platform::HtmlView>(roomView)};
    test::RecordingPrivateHost privateHost;
    test::FakeHtmlView* privateView = new test::FakeHtmlView;
    FrmPrivado conversation{privateHost, QStringLiteral("Pepe"), std::unique_ptr<platform::HtmlView>(privateView)};

    Windows()
    {
        roomHost.logClock.setNow(kNow);
        privateHost.fakeClock.setNow(kNow);
    }
    void setOptions(bool showTime, bool saveLogs)
    {
        // Both hosts get the same two flags, so each call switches the room and the private window
        // together.
        for (irc::OptionSwitches* o : {&roomHost.opts, &privateHost.opts}) {
            o->ShowTime = showTime;
            o->SaveLogs = saveLogs;
        }
    }
    void showBoth(const QString& html)
    {
        room.New_msg(html);
        conversation.New_msg(html);
    }
    QString roomStatement(const QString& html) const
    {
        return display::roomViewStatement(html, settingsOf(roomHost.opts), display::ViewKind::Room);
    }
    QString privateStatement(const QString& html) const
    {
        return display::privateViewStatement(html, settingsOf(privateHost.opts));
    }
    // Lists the files in both log directories; an empty list means no log was written anywhere.
    QStringList logFiles() const
    {
        return QDir(roomHost.logDir.path()).entryList(QDir::Files) +
               QDir(privateHost.logDir.path()).entryList(QDir::Files);
    }
    // Both transcripts are flushed before their files are read, so the lines written so far are on
    // disk.
    void endLogs()
    {
        roomHost.chatTranscript.log().flush();
        privateHost.chatTranscript.log().flush();
    }
};

}  // namespace

TEST_F(Windows, WithBothOptionsOffMessagesShowAsTheyAreAndNothingIsWritten)
{
    const QString html = display::notices::roomMessage(QStringLiteral("ana"), QStringLiteral("hola"));
    showBoth(html);
    // The clocks move on before the flush, and with SaveLogs off there must still be no file.
    roomHost.logClock.advance(10000);
    privateHost.fakeClock.advance(10000);
    endLogs();
    EXPECT_EQ(roomView->statements, QStringList{roomStatement(html)});
    EXPECT_EQ(privateView->statements, QStringList{privateStatement(html)});
    EXPECT_EQ(logFiles(), QStringList{});
}

TEST_F(Windows, MostrarHoraPutsTheTimeInFrontOfEveryShownMessage)
{
    setOptions(true, false);
    const QString html = display::notices::roomMessage(QStringLiteral("ana"), QStringLiteral("hola"));
    showBoth(html);
    // messageReceived also puts the time in front, so the private view ends with two statements
    // and the room view with one.
    conversation.messageReceived(QStringLiteral("Pepe"), QStringLiteral("que tal"));
    EXPECT_EQ(roomView->statements, QStringList{roomStatement(QStringLiteral("[21:05] ") + html)});
    EXPECT_EQ(privateView->statements,
              (QStringList{privateStatement(QStringLiteral("[21:05] ") + html),
                           privateStatement(QStringLiteral("[21:05] ") +
                                            display::notices::privateLine(QStringLiteral("Pepe"),
                                                                          QStringLiteral("que tal")))}));
    endLogs();
    EXPECT_EQ(logFiles(), QStringList{});

    // Turned off again, the next message has no time.
    setOptions(false, false);
    room.New_msg(QStringLiteral("sin hora"));
    EXPECT_EQ(roomView->statements.last(), roomStatement(QStringLiteral("sin hora")));
}

TEST_F(Windows, GuardarRegistrosWritesEachWindowsMessagesToItsOwnFile)
{
    setOptions(true, true);
    room.New_msg(display::notices::roomMessage(QStringLiteral("ana"), QStringLiteral("uno")));
    // The CR LF inside the message becomes a single space in the log line: dos tres.
    room.New_msg(display::notices::roomMessage(QStringLiteral("luis"), QStringLiteral("dos\r\ntres")));
    // QChar(3) followed by 4 is dropped from the logged text, leaving holarojo.
    conversation.messageReceived(QStringLiteral("Pepe"), QStringLiteral("hola") + QChar(3) + QStringLiteral("4rojo"));
    // What the view shows carries the time; the log has its own date and time instead.
    EXPECT_TRUE(roomView->statements.first().contains(QStringLiteral("\\[21:05\\] ")));
    endLogs();
    // Each window writes its own file: the room log is named from the lower-cased room with a
    // leading hash, and the private log from the lower-cased nick.
    EXPECT_EQ(readFile(QDir(roomHost.logDir.path()).filePath(QStringLiteral("#amigos.log"))),
              QStringLiteral("2024-03-09 21:05:07 ana :  uno\n"
                             "2024-03-09 21:05:07 luis :  dos tres\n"));
    EXPECT_EQ(readFile(QDir(privateHost.logDir.path()).filePath(QStringLiteral("pepe.log"))),
              QStringLiteral("2024-03-09 21:05:07 Pepe : holarojo\n"));
}

TEST_F(Windows, AClosedWindowLogsNothingMore)
{
    setOptions(false, true);
    // Both windows are closed before any message arrives, so with SaveLogs on no file may appear.
    room.close();
    conversation.close();
    showBoth(QStringLiteral("tarde"));
    endLogs();
    EXPECT_EQ(logFiles(), QStringList{});
}
