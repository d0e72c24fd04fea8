#pragma once
// The robot: sends the lines of a text file to the main room, one a second,
// as if the user had typed them (with the user's current styles). Its view
// sits in the main window's left stack; this object holds the list, the
// selection (the line sent last) and the sending tick.

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quibra::app {

// The text every robot line loses, in any letter case.
inline constexpr const char* kRobotSignature = "_.-+ ZuV_Tirabol_RidU +-._";

// `text` with every occurrence of `find` (compared without regard to letter
// case) replaced by `replacement`. An empty `find` changes nothing.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// The robot lines of a file's bytes: fields end at a comma or a line end
// (CR LF, LF or CR); blanks around a field are dropped; the signature goes.
// The bytes are UTF-8 when they are valid UTF-8 (a byte-order mark is
// skipped), Windows-1252 otherwise, so both read without loss.
QStringList robotFields(const QByteArray& bytes);

// Appends the robot lines of the file at `path` to `list`; an empty path or
// a file that cannot be opened adds nothing. False when nothing was read.
bool LoadRobotFile(const QString& path, QStringList& list);

class Robot : public QObject {
    Q_OBJECT
public:
    struct Actions {
        // Whether a line can go to the main room now: connected and welcomed.
        std::function<bool()> ready;
        // Sends one line to the main room with the user's styles (RoomMsg).
        std::function<void(const QString&)> send;
        // A line for the status console.
        std::function<void(const QString&)> notice;
    };

    static constexpr int kFirstIntervalMs = 1500;
    static constexpr int kIntervalMs = 1000;
    static QString dialogTitle() { return QStringLiteral("Cargar Robot"); }
    static QString dialogFilter() { return QStringLiteral("text files  (*.txt)"); }

    Robot(platform::Clock& clock, platform::Dialogs& dialogs, Actions actions, QObject* parent = nullptr);
    ~Robot() override;

    // "Abrir": empties the list, then asks for a file and loads it.
    void abrir();
    // Loads a file's lines after those already in the list.
    void load(const QString& path);
    // "Iniciar": the first tick comes after 1500 ms the first time, 1000 ms afterwards.
    void iniciar();
    // "Detener": stops; the selection stays, so Iniciar goes on from there.
    void detener();
    // "Limpiar": empties the list; a running robot stops at its next tick.
    void limpiar();
    // The user picked an entry of the list (-1: none).
    void select(int index);

    const QStringList& lines() const { return lines_; }
    int selected() const { return selected_; }
    bool isRunning() const;
    // Started while the connection was down: waiting, without moving on.
    bool isWaiting() const { return waiting_; }
    int interval() const { return interval_; }

signals:
    // The list was emptied or filled.
    void linesChanged();
    void selectionChanged(int index);
    void runningChanged(bool running);

private:
    void tick();
    void setSelected(int index);
    void stop();

    platform::Dialogs& dialogs_;
    Actions actions_;
    std::unique_ptr<platform::Timer> timer_;
    QStringList lines_;
    int selected_ = -1;
    int interval_ = kFirstIntervalMs;
    bool waiting_ = false;
};

}  // namespace quibra::app
