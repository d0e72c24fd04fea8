/*
 * Tests the chat log, which has three parts. logText turns a message, as rendered markup or raw
 * IRC text, into one plain line. logFileName turns a room or nick into a file name. ChatLog
 * buffers lines per target and appends them as "date time text" lines to a .log file under its
 * folder. ChatLog reads the time from a FakeClock, so the tests move time by hand and check when
 * buffered lines reach disk: after the wait, as soon as the buffer would pass kFlushBytes, on
 * flush(), and when the log is destroyed. TimeStamps and timePrefix are checked against the same
 * clock, in the log format and the view format.
 */
#include "display/ChatLog.h"
#include "display/Notices.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra;
using display::ChatLog;

namespace {

// IRC formatting control characters, built from their code points so they can be spliced between
// literal text: 2 bold, 3 colour, 15 reset, 31 underline.
const QChar kBold(2);
const QChar kColor(3);
const QChar kReset(15);
const QChar kUnderline(31);

// A file that cannot be opened gives the marker "<missing>" instead of failing. A file that was
// never written then compares unequal to any expected content, and tests can assert its absence
// directly.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Each test gets a fresh temporary directory, and the log folder is a subfolder of it that does
// not exist yet, so ChatLog has to create it. Members are initialised in declaration order, so dir
// exists before folder uses it, and clock and folder exist before log is built from them.
struct LogFixture : ::testing::Test {
    QTemporaryDir dir;
    test::FakeClock clock;
    QString folder = dir.filePath(QStringLiteral("Registros"));
    std::unique_ptr<ChatLog> log = std::make_unique<ChatLog>(clock, folder);

    // The clock is set after log is built. The stamps in the expectations still start at this
    // time, so the log reads the clock at each append rather than once at construction.
    LogFixture() { clock.setNow(QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7))); }
    // Goes through pathFor so the tests reuse ChatLog's own name-to-path mapping instead of
    // repeating logFileName.
    QString file(const QString& name) const { return readFile(log->pathFor(name)); }
};

}  // namespace

// Each case feeds logText either markup from notices::roomMessage or raw text with control codes,
// and expects the single line that would be written.
TEST(LogText, AMessageBecomesOneCleanLineAsShown)
{
    struct Case {
        const char* name;
        QString html;
        QString expected;
    };
    // Worked colour cases: in kColor + "04123" the code takes at most the two digits "04", so
    // "123" stays as text. In kColor + "1,234x" the foreground is "1" and the background takes
    // "23", leaving "4x". Entities decode, but an unknown one such as "&bogus;" and a bare "&"
    // stay as typed. A decoded &#10; or &#13; becomes a blank, like a real line break.
    const Case cases[] = {
        {"a room message", display::notices::roomMessage(QStringLiteral("ana"), QStringLiteral("hola")),
         QStringLiteral("ana :  hola")},
        {"received brackets read back", display::notices::roomMessage(QStringLiteral("ana"), QStringLiteral("a <b> c")),
         QStringLiteral("ana :  a <b> c")},
        {"CR and LF inside", QStringLiteral("uno\r\ndos\ntres\rcuatro"), QStringLiteral("uno dos tres cuatro")},
        {"colour, bold, underline and reset codes", kColor + QStringLiteral("4,12rojo") + kColor + QStringLiteral(" ") +
                                                         kBold + QStringLiteral("negrita") + kBold + kUnderline +
                                                         QStringLiteral("x") + kReset + QStringLiteral("99"),
         QStringLiteral("rojo negritax99")},
        {"a colour takes two digits at most", kColor + QStringLiteral("04123"), QStringLiteral("123")},
        {"and a background two more", kColor + QStringLiteral("1,234x"), QStringLiteral("4x")},
        {"hex colour", QChar(4) + QStringLiteral("FF0000,00FF00verde"), QStringLiteral("verde")},
        {"other control characters", QStringLiteral("a\x01" "b\tc\x07" "d\x7f" "e"), QStringLiteral("a b c d e")},
        {"line separator and bidi override", QStringLiteral("a\u2028b\u202Ec"), QStringLiteral("a b c")},
        {"entities", QStringLiteral("&lt;x&gt; &amp; &quot;q&quot; &#241; &#xF1; &bogus; & y"),
         QStringLiteral("<x> & \"q\" ñ ñ &bogus; & y")},
        {"an entity cannot bring a line break back", QStringLiteral("a&#10;b&#13;c"), QStringLiteral("a b c")},
        {"tags that start a line keep words apart", QStringLiteral("<center>uno</center><br>dos<table><tr><td>tres"),
         QStringLiteral("uno dos tres")},
        {"inline tags leave nothing", QStringLiteral("<font color=silver><b>Desconectado</b></font>"),
         QStringLiteral("Desconectado")},
        {"blanks at the ends go", QStringLiteral("\r\n  hola  \r\n"), QStringLiteral("hola")},
        {"an unclosed bracket stays", QStringLiteral("a < b"), QStringLiteral("a < b")},
        {"only markup", QStringLiteral("<br><b></b>") + kReset, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = display::logText(c.html);
        EXPECT_EQ(line, c.expected);
        // Apart from the exact comparison, every character must be at least 32. Even if an
        // expectation were wrong, a control character in the line would still be caught.
        for (QChar ch : line)
            EXPECT_GE(ch.unicode(), 32) << "control character left in the line";
    }
}

// Cases with an expected name are compared exactly. Every case, including the one whose exact
// result is left open, must also meet the general rules and must really be creatable as a file in
// a temporary directory.
TEST(LogFileName, NamesAreMadeSafeForTheFileSystem)
{
    struct Case {
        const char* name;
        QString in;
        QString expected;  // empty: checked by the rules below only
    };
    // 301 characters, so the 100-byte UTF-8 limit checked below forces the name to be shortened.
    const QString longName = QStringLiteral("#") + QString(300, u'x');
    // Worked case "#a/../../etc": each slash becomes "_" and the second dot of each ".." becomes
    // "_", giving "#a_.__.__etc". A leading or trailing dot becomes "_" too, and a device name,
    // alone or before an extension and in any case, gets a leading "_".
    const Case cases[] = {
        {"a room", QStringLiteral("#sala"), QStringLiteral("#sala")},
        {"letter case", QStringLiteral("#Sala"), QStringLiteral("#sala")},
        {"accented capitals", QStringLiteral("#ÑANDÚ"), QStringLiteral("#ñandú")},
        {"a nick with IRC's odd characters", QStringLiteral("[Yo]^_`{}"), QStringLiteral("[yo]^_`{}")},
        {"a slash", QStringLiteral("#a/b"), QStringLiteral("#a_b")},
        {"a backslash", QStringLiteral("a\\b"), QStringLiteral("a_b")},
        {"dot dot", QStringLiteral(".."), QStringLiteral("__")},
        {"one dot", QStringLiteral("."), QStringLiteral("_")},
        {"a climb inside", QStringLiteral("#a/../../etc"), QStringLiteral("#a_.__.__etc")},
        {"dots inside", QStringLiteral("a..b"), QStringLiteral("a._b")},
        {"a trailing dot", QStringLiteral("sala."), QStringLiteral("sala_")},
        {"a device name", QStringLiteral("con"), QStringLiteral("_con")},
        {"a device name in capitals", QStringLiteral("CON"), QStringLiteral("_con")},
        {"a device name with an extension", QStringLiteral("lpt1.txt"), QStringLiteral("_lpt1.txt")},
        {"not a device name", QStringLiteral("console"), QStringLiteral("console")},
        {"control characters", QStringLiteral("a\r\nb\x01"), QStringLiteral("a__b_")},
        {"reserved characters", QStringLiteral("a<b>c:d\"e|f?g*h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {"empty", QString(), QStringLiteral("_")},
        {"very long", longName, QString()},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = display::logFileName(c.in);
        // An empty expectation means only the general rules apply. No case can expect an empty
        // name, since empty input maps to "_".
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(name, c.expected);
        }
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_FALSE(name.contains(u'\\'));
        // Together with the slash checks, ruling out ".." and a leading dot keeps the name from
        // stepping out of the folder or being a hidden or special entry.
        EXPECT_FALSE(name.contains(QStringLiteral("..")));
        EXPECT_FALSE(name.startsWith(u'.'));
        // The limit is in UTF-8 bytes, not characters, so multi-byte names are shortened sooner.
        EXPECT_LE(name.toUtf8().size(), 100);
        // The file can be made, and lands in the folder itself.
        const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".log"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
        EXPECT_EQ(QFileInfo(path).absoluteDir(), QDir(dir.path()));
    }
}

// Two 202-character names differ only in their last character, which the 100-byte limit would cut
// away, yet they must still get different file names. The capitalised form must map to the same
// name, since names are lower-cased first.
TEST(LogFileName, LongNamesStayApartAndStable)
{
    const QString a = QStringLiteral("#") + QString(200, u'a') + QStringLiteral("1");
    const QString b = QStringLiteral("#") + QString(200, u'a') + QStringLiteral("2");
    EXPECT_NE(display::logFileName(a), display::logFileName(b));
    EXPECT_EQ(display::logFileName(a), display::logFileName(a.toUpper()));
    // Cut between characters, never inside one.
    const QString wide = QString(60, QChar(0x00F1)) + QString::fromUcs4(U"\U0001F600", 1).repeated(20);
    const QString name = display::logFileName(wide);
    EXPECT_LE(name.toUtf8().size(), 100);
    // Round-tripping through UTF-8 gives back the same string only if the cut split no multi-byte
    // sequence or surrogate pair.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
}

// "#sala" and "#Sala" share one file because names are lower-cased. Each line is stamped at append
// time, not at flush: after the 1000 ms advance, the three later lines all carry the next second.
// Tags and IRC codes are stripped and CR LF becomes a blank.
TEST_F(LogFixture, ARunOfMessagesLandsInItsFileInOrderWithDateAndTime)
{
    log->append(QStringLiteral("#sala"), QStringLiteral("<b> ana :</B>  uno"));
    clock.advance(1000);
    log->append(QStringLiteral("#Sala"), QStringLiteral("<b> luis :</B>  dos\r\nsigue"));
    log->append(QStringLiteral("ana"), kBold + QStringLiteral("ana : ") + kReset + QStringLiteral("privado"));
    log->append(QStringLiteral("#sala"), QStringLiteral("<b> ana :</B>  tres ñ"));
    log->flush();
    EXPECT_EQ(file(QStringLiteral("#sala")), QStringLiteral("2024-03-09 21:05:07 ana :  uno\n"
                                                           "2024-03-09 21:05:08 luis :  dos sigue\n"
                                                           "2024-03-09 21:05:08 ana :  tres ñ\n"));
    EXPECT_EQ(file(QStringLiteral("ana")), QStringLiteral("2024-03-09 21:05:08 ana : privado\n"));
    // entryList sorts by name, so this also shows no file other than the two .log files was
    // created.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("#sala.log"), QStringLiteral("ana.log")}));

    // Later lines are appended to what is there, also from a new run.
    log = std::make_unique<ChatLog>(clock, folder);
    log->append(QStringLiteral("#sala"), QStringLiteral("cuatro"));
    log->flush();
    EXPECT_TRUE(file(QStringLiteral("#sala")).endsWith(QStringLiteral("tres ñ\n2024-03-09 21:05:08 cuatro\n")));
}

// The first append starts the wait, and a later append inside it does not extend it. At 3000 +
// 1999 = 4999 ms nothing is on disk. The last 1 ms reaches 5000 and both lines appear, the second
// stamped three seconds later. The write happens with no call on log, only by advancing the
// FakeClock.
TEST_F(LogFixture, LinesWaitAtMostFiveSecondsAndAreWrittenAtTheEnd)
{
    log->append(QStringLiteral("#sala"), QStringLiteral("uno"));
    clock.advance(3000);
    log->append(QStringLiteral("#sala"), QStringLiteral("dos"));
    clock.advance(1999);
    EXPECT_EQ(file(QStringLiteral("#sala")), QStringLiteral("<missing>")) << "no write per line";
    clock.advance(1);
    EXPECT_EQ(file(QStringLiteral("#sala")),
              QStringLiteral("2024-03-09 21:05:07 uno\n2024-03-09 21:05:10 dos\n"));
    // After the timed write, nothing is kept in the buffer.
    EXPECT_EQ(log->pendingBytes(), 0);

    // The next line starts a new wait of its own.
    clock.advance(60000);
    log->append(QStringLiteral("#sala"), QStringLiteral("tres"));
    clock.advance(4999);
    EXPECT_FALSE(file(QStringLiteral("#sala")).contains(QStringLiteral("tres")));
    clock.advance(1);
    EXPECT_TRUE(file(QStringLiteral("#sala")).endsWith(QStringLiteral("tres\n")));

    // The end of the log (the program's exit) writes what waits.
    log->append(QStringLiteral("#sala"), QStringLiteral("ultimo"));
    log->append(QStringLiteral("pepe"), QStringLiteral("adios"));
    // Destroying the log writes the waiting lines of every target, including "pepe", which had no
    // file before.
    log.reset();
    // The log is gone, so pathFor is no longer available and the path is built from the folder
    // directly.
    EXPECT_TRUE(readFile(QDir(folder).filePath(QStringLiteral("#sala.log"))).endsWith(QStringLiteral("ultimo\n")));
    EXPECT_TRUE(readFile(QDir(folder).filePath(QStringLiteral("pepe.log"))).endsWith(QStringLiteral("adios\n")));
}

// 5000 appends with no clock advance. Whenever the buffer would pass kFlushBytes it must be
// written at once, so the pending size stays under the limit and the file already exists before
// flush().
TEST_F(LogFixture, AFloodIsWrittenInBlocksWithoutWaitingAndInOrder)
{
    const int count = 5000;
    for (int i = 0; i < count; ++i)
        log->append(QStringLiteral("#sala"), QStringLiteral("linea %1").arg(i));
    EXPECT_LT(log->pendingBytes(), ChatLog::kFlushBytes);
    EXPECT_NE(file(QStringLiteral("#sala")), QStringLiteral("<missing>")) << "a full buffer is written at once";
    log->flush();
    // SkipEmptyParts drops the empty piece after the final newline, so the count equals the number
    // of lines.
    const QStringList lines = file(QStringLiteral("#sala")).split(u'\n', Qt::SkipEmptyParts);
    // ASSERT rather than EXPECT, so the indexing below cannot go out of range.
    ASSERT_EQ(lines.size(), count);
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ(lines[i], QStringLiteral("2024-03-09 21:05:07 linea %1").arg(i));
}

TEST_F(LogFixture, AMessageWithNoTextWritesNothing)
{
    // Markup that reduces to an empty line is dropped, and not even an empty file is created for
    // the target.
    log->append(QStringLiteral("#sala"), QStringLiteral("<br>") + kReset);
    log->flush();
    EXPECT_FALSE(QFile::exists(log->pathFor(QStringLiteral("#sala"))));
}

TEST_F(LogFixture, AFolderThatCannotBeMadeIsToldOncePerFile)
{
    // A file where the folder should be.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy failed(log.get(), &ChatLog::writeFailed);
    // Three rounds, each appending to two targets and waiting one flush delay, give six failed
    // writes.
    for (int round = 0; round < 3; ++round) {
        log->append(QStringLiteral("#sala"), QStringLiteral("uno"));
        log->append(QStringLiteral("pepe"), QStringLiteral("dos"));
        clock.advance(ChatLog::kFlushDelayMs);
    }
    // writeFailed fires once per target (2), not once per attempt (6).
    EXPECT_EQ(failed.count(), 2);
    // Lines that cannot be written are dropped, not kept for a retry, so the buffer does not grow
    // with each failed round.
    EXPECT_EQ(log->pendingBytes(), 0) << "nothing piles up";
}

TEST(TimePrefix, MessagesStartWithTheHourAndMinute)
{
    const QTime t(9, 5, 59);
    // Seconds are dropped and hour and minute are zero-padded to two digits.
    EXPECT_EQ(display::timePrefix(t), QStringLiteral("[09:05] "));
    EXPECT_EQ(display::withTimePrefix(QStringLiteral("<b> ana :</B>  hola"), display::timePrefix(t)),
              QStringLiteral("[09:05] <b> ana :</B>  hola"));
    // The prefix goes inside a leading <CENTER> tag rather than before it, and the capital tag
    // name shows the match ignores case.
    EXPECT_EQ(display::withTimePrefix(QStringLiteral("<CENTER>Desconectado</center>"), display::timePrefix(t)),
              QStringLiteral("<CENTER>[09:05] Desconectado</center>"));
}

// The clock starts 1.1 s before midnight at year end. Each step advances it, then checks both
// formats. Seconds truncate rather than round: 58.900 + 0.099 still reads :58, and one more ms
// reaches :59. Then 1 ms after 59.999 the date, year and hour all roll over in both stamps.
TEST(TimeStamps, FollowTheClockToTheSecond)
{
    test::FakeClock clock;
    clock.setNow(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 900)));
    display::TimeStamps stamps(clock);
    struct Step {
        qint64 advanceMs;
        const char* log;
        const char* view;
    };
    const Step steps[] = {
        {0, "2024-12-31 23:59:58", "[23:59] "},
        {99, "2024-12-31 23:59:58", "[23:59] "},
        {1, "2024-12-31 23:59:59", "[23:59] "},
        {999, "2024-12-31 23:59:59", "[23:59] "},
        {1, "2025-01-01 00:00:00", "[00:00] "},
        {61000, "2025-01-01 00:01:01", "[00:01] "},
    };
    for (const Step& s : steps) {
        clock.advance(s.advanceMs);
        SCOPED_TRACE(s.log);
        EXPECT_EQ(stamps.logStamp(), QString::fromLatin1(s.log));
        EXPECT_EQ(stamps.viewPrefix(), QString::fromLatin1(s.view));
    }
}
