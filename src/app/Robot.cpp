#include "app/Robot.h"

#include "common/WireText.h"

#include <QFile>
#include <QPointer>

namespace quibra::app {

QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    // An empty search text would match forever at the same place.
    if (find.isEmpty())
        return text;
    QString out = text;
    qsizetype position = 0;
    for (;;) {
        const qsizetype p = out.indexOf(find, position, Qt::CaseInsensitive);
        if (p < 0)
            return out;
        out.replace(p, find.size(), replacement);
        // Past the replacement: a replacement holding `find` is not searched again.
        position = p + replacement.size();
    }
}

QStringList robotFields(const QByteArray& bytes)
{
    const QString text = text::decodeWireLine(bytes, text::WireCharset::Cp1252);
    const QString signature = QString::fromLatin1(kRobotSignature);
    QStringList fields;
    QString field;
    bool pending = false;  // a field has begun on this line (a comma ends one even if empty)
    auto finish = [&] {
        fields.append(ReplaceText(field.trimmed(), signature, QString()));
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u',') {
            finish();
            pending = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line end.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            finish();
            pending = false;
        } else {
            field.append(c);
            pending = true;
        }
    }
    // The last line may lack its line end; a file ending in one adds no empty field.
    if (pending)
        finish();
    return fields;
}

bool LoadRobotFile(const QString& path, QStringList& list)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    list += robotFields(file.readAll());
    return true;
}

Robot::Robot(platform::Clock& clock, platform::Dialogs& dialogs, Actions actions, QObject* parent)
    : QObject(parent), dialogs_(dialogs), actions_(std::move(actions)), timer_(clock.createTimer())
{
    connect(timer_.get(), &platform::Timer::timeout, this, &Robot::tick);
}

Robot::~Robot() = default;

bool Robot::isRunning() const
{
    return timer_->isActive();
}

void Robot::abrir()
{
    limpiar();
    dialogs_.openFile(dialogTitle(), dialogFilter(), [self = QPointer<Robot>(this)](const QString& path) {
        if (self && !path.isEmpty())
            self->load(path);
    });
}

void Robot::load(const QString& path)
{
    if (LoadRobotFile(path, lines_))
        emit linesChanged();
}

void Robot::iniciar()
{
    if (timer_->isActive())
        return;
    timer_->start(interval_);
    emit runningChanged(true);
}

void Robot::detener()
{
    stop();
}

void Robot::stop()
{
    const bool wasRunning = timer_->isActive();
    timer_->stop();
    waiting_ = false;
    if (wasRunning)
        emit runningChanged(false);
}

void Robot::limpiar()
{
    lines_.clear();
    selected_ = -1;
    emit linesChanged();
    emit selectionChanged(-1);
}

void Robot::select(int index)
{
    setSelected(index >= 0 && index < lines_.size() ? index : -1);
}

void Robot::setSelected(int index)
{
    if (selected_ == index)
        return;
    selected_ = index;
    emit selectionChanged(index);
}

void Robot::tick()
{
    if (interval_ != kIntervalMs) {
        interval_ = kIntervalMs;
        timer_->start(kIntervalMs);
    }
    const int count = int(lines_.size());
    if (count == 0) {
        setSelected(-1);
        stop();
        return;
    }
    // Without a connection the robot waits where it is instead of walking
    // through its list unsent; it goes on with the same line once connected.
    if (actions_.ready && !actions_.ready()) {
        if (!waiting_ && actions_.notice)
            actions_.notice(QStringLiteral("<!> Robot en espera: sin conexion al servidor."));
        waiting_ = true;
        return;
    }
    if (waiting_ && actions_.notice)
        actions_.notice(QStringLiteral("<!> Robot: conexion lista, continua el envio."));
    waiting_ = false;
    if (selected_ + 1 < count)
        setSelected(selected_ + 1);
    const QString line = lines_.at(selected_);
    // Empty lines take their tick but send nothing.
    if (!line.isEmpty() && actions_.send)
        actions_.send(line);
    if (selected_ + 1 == count) {
        setSelected(-1);
        stop();
    }
}

}  // namespace quibra::app
