// "Mostrar hora" and "Guardar registros" in the wired client: the options
// dialog's clicks, the main room's view and log, the settings file.
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "config/FrmOption.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;
using config::FrmOption;
using Check = FrmOption::Check;

namespace {

// Returns the file's text read as UTF-8, or the marker "<missing>" when the file cannot be opened.
// Tests compare an unwritten log against that marker instead of against an empty string.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// The folder under which the room logs go. Each World deletes it when built and again when
// destroyed, so no test sees another test's logs.
QString logsFolder()
{
    return filesPath(QStringLiteral("Registros"));
}

// Client world wired to a real options dialog whose changed signal reaches
// FrmMain::optionsChanged. The clock is fixed at 21:05:07, so after join() every stamp reads 21:05
// and every log time reads 21:05:08.
struct World : test::ClientWorld<> {
    // The dialog works on session.options, so it has to be rebuilt whenever those options are
    // replaced, as restartProgram does.
    std::unique_ptr<FrmOption> frmOption = std::make_unique<FrmOption>(session.options);

    World()
    {
        // The logs folder and the settings file are removed before Form_Load reads the settings,
        // so both options start from their default (off).
        QDir(logsFolder()).removeRecursively();
        QFile::remove(settingsPath());
        clock.setNow(QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)));
        QObject::connect(frmOption.get(), &FrmOption::changed, &frm, &app::FrmMain::optionsChanged);
        frm.Form_Load();
    }
    ~World() { QDir(logsFolder()).removeRecursively(); }
    static QString settingsPath() { return filesPath(QString::fromLatin1(config::kSettingsFileName)); }
    // Joins #sala, lets one second of fake time pass, then empties the view so the test sees only
    // the statements it causes itself.
    void join()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(":pepe!u@h JOIN :#sala");
        clock.advance(1000);
        view.statements.clear();
    }
    // The program started again: the dialog is made after the settings are read.
    void restartProgram()
    {
        // The old dialog goes before the options it refers to are reset. The new one is built only
        // after Form_Load, so it shows what was read back from the file.
        frmOption.reset();
        session.options = {};
        restart();
        frm.Form_Load();
        // The new dialog is not connected to optionsChanged; a test that needs its ticks to reach
        // the main window connects it itself.
        frmOption = std::make_unique<FrmOption>(session.options);
    }
};

}  // namespace

TEST(ChatLogs, BothOptionsStartOffAndLeaveViewsAndDiskAlone)
{
    World w;
    EXPECT_FALSE(w.frmOption->isTicked(Check::MostrarHora));
    EXPECT_FALSE(w.frmOption->isTicked(Check::GuardarRegistros));
    EXPECT_EQ(FrmOption::tabOf(Check::MostrarHora), FrmOption::Tab::Mensajes);
    w.join();
    w.receive(":ana!u@h PRIVMSG #sala :hola");
    w.clock.advance(10000);
    ASSERT_EQ(w.view.statements.size(), 1);
    EXPECT_TRUE(w.view.statements.first().contains(QStringLiteral("fase=arial><b> ana :</B>  hola")));
    EXPECT_FALSE(QDir(logsFolder()).exists());
}

TEST(ChatLogs, TheMainRoomShowsTheTimeAndLogsWhatItShows)
{
    World w;
    w.join();
    w.frmOption->setTicked(Check::MostrarHora, true);
    w.frmOption->setTicked(Check::GuardarRegistros, true);
    // Two messages in one receive; the second carries a colour code, which the log drops, as
    // "unorojo" below shows.
    w.receive(":ana!u@h PRIVMSG #sala :hola\r\n:luis!u@h PRIVMSG #sala :uno\x03" "4rojo\r\n");
    w.frm.outgoing().cmdChat_Click(QStringLiteral("buenas"));
    ASSERT_GE(w.view.statements.size(), 3);
    for (const QString& statement : w.view.statements)
        EXPECT_TRUE(statement.contains(QStringLiteral("fase=arial>\\[21:05\\] "))) << statement.toStdString();

    const QString log = QDir(logsFolder()).filePath(QStringLiteral("#sala.log"));
    // The lines arrived at 21:05:08; after 4 more seconds the log does not exist yet, and after
    // the fifth second it does.
    w.clock.advance(4000);
    EXPECT_EQ(readFile(log), QStringLiteral("<missing>"));
    w.clock.advance(1000);
    const QStringList lines = readFile(log).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << readFile(log).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2024-03-09 21:05:08 ana :  hola"));
    EXPECT_EQ(lines[1], QStringLiteral("2024-03-09 21:05:08 luis :  unorojo"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2024-03-09 21:05:08 ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("buenas")));

    // What waits at the end of the program is written.
    w.receive(":ana!u@h PRIVMSG #sala :adios");
    // restart() ends the program, and the line still waiting is written to the log at that point.
    w.restart();
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral("ana :  adios\n")));
}

TEST(ChatLogs, TheTwoOptionsAreKeptInTheSettingsFileOnlyWhenOn)
{
    World w;
    w.frm.settings().Nick = QStringLiteral("pepe");
    w.frm.saveSettings();
    auto file = [] {
        QFile f(World::settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QByteArray before = file();
    // The settings file holds 17 CRLF-ended lines before either option is ticked.
    ASSERT_EQ(before.count("\r\n"), 17);

    // Another switch changes nothing in the file.
    w.frmOption->setTicked(Check::Check10, true);
    EXPECT_EQ(file(), before);

    w.frmOption->setTicked(Check::MostrarHora, true);
    // Each option adds one line at the end, and only while it is on.
    EXPECT_EQ(file(), before + "Mostrar Hora=1\r\n");
    w.frmOption->setTicked(Check::GuardarRegistros, true);
    EXPECT_EQ(file(), before + "Mostrar Hora=1\r\nGuardar Registros=1\r\n");

    // The next start begins with them on, and the dialog shows it.
    w.restartProgram();
    EXPECT_TRUE(w.session.options.ShowTime);
    EXPECT_TRUE(w.session.options.SaveLogs);
    EXPECT_TRUE(w.frmOption->isTicked(Check::MostrarHora));
    EXPECT_TRUE(w.frmOption->isTicked(Check::GuardarRegistros));

    // Off again, the file is as it was before, byte for byte.
    QObject::connect(w.frmOption.get(), &FrmOption::changed, &w.frm, &app::FrmMain::optionsChanged);
    w.frmOption->setTicked(Check::MostrarHora, false);
    w.frmOption->setTicked(Check::GuardarRegistros, false);
    EXPECT_EQ(file(), before);
    w.restartProgram();
    EXPECT_FALSE(w.session.options.ShowTime);
    EXPECT_FALSE(w.session.options.SaveLogs);
}
