#pragma once
// The chat logs: every shown message of a window as one line of plain UTF-8
// text, with the date and time, in "<folder>/<room or nick>.log". Lines wait
// in memory and are written at most kFlushDelayMs after the first of them
// (sooner past kFlushBytes), and when the log ends, so a flood costs no disk
// write per line and a normal exit loses nothing.

#include "platform/Clock.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace quibra::display {

// The "[HH:MM] " a shown message starts with when the time is asked for.
QString timePrefix(const QTime& time);
// `html` with that prefix; inside a leading "<center>" so a centred notice
// keeps its time on its own line.
QString withTimePrefix(const QString& html, const QString& prefix);

// The time as the logs and views write it. Reading and formatting the local
// time costs more than the rest of a logged line, so the texts are made once
// per second of it: the clock's monotonic count says when the next one begins.
class TimeStamps {
public:
    explicit TimeStamps(platform::Clock& clock) : clock_(clock) {}
    // "yyyy-MM-dd HH:mm:ss"
    const QString& logStamp()
    {
        refresh();
        return logStamp_;
    }
    const QByteArray& logStampUtf8()
    {
        refresh();
        return logStampUtf8_;
    }
    // "[HH:MM] "
    const QString& viewPrefix()
    {
        refresh();
        return viewPrefix_;
    }

private:
    void refresh();

    platform::Clock& clock_;
    bool valid_ = false;
    qint64 validUntilMs_ = 0;
    QString logStamp_;
    QByteArray logStampUtf8_;
    QString viewPrefix_;
};

// What the log keeps of a message as shown: tags, formatting codes and their
// colour numbers gone, entities read, and line breaks, other control
// characters and the characters that break or reorder a line as one blank.
QString logText(const QString& html);

// The file name (without ".log") for the log of a room or nick: case-folded,
// so "#Sala" and "#sala" share a file; no path separators, no "..", no
// control or reserved characters, no device names; a long name is cut and
// keeps a digest of the whole so two long names stay apart.
QString logFileName(const QString& name);

class ChatLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kFlushDelayMs = 5000;
    static constexpr qsizetype kFlushBytes = 64 * 1024;

    ChatLog(platform::Clock& clock, QString folder, QObject* parent = nullptr);
    // Writes what still waits.
    ~ChatLog() override;

    QString folder() const { return folder_; }
    // The file the log of `name` (a room with its "#", or a nick) goes to.
    QString pathFor(const QString& name) const;

    // One shown message of the window `name`, stamped with the clock's time.
    // A message with no text left is not written.
    void append(const QString& name, const QString& html);
    // Writes every waiting line to its file now.
    void flush();
    qsizetype pendingBytes() const { return pendingBytes_; }
    TimeStamps& stamps() { return stamps_; }

signals:
    // A log file could not be written (told once per file); its lines are dropped.
    void writeFailed(const QString& path, const QString& reason);

private:
    struct Pending {
        QString path;
        QByteArray bytes;
    };

    TimeStamps stamps_;
    QString folder_;
    std::unique_ptr<platform::Timer> timer_;
    std::vector<Pending> pending_;
    qsizetype pendingBytes_ = 0;
    // The last window's name and file: a flood comes from one window.
    QString lastName_;
    QString lastPath_;
    QSet<QString> told_;
};

}  // namespace quibra::display
