#include "app/NickBar.h"

#include "services/ServiceLines.h"

namespace quibra::app {

NickBar::NickBar(irc::ConnectionState& connection, Hooks hooks, QObject* parent)
    : QObject(parent), connection_(connection), hooks_(std::move(hooks))
{
    Q_ASSERT(hooks_.send && hooks_.display && hooks_.setPendingNick);
}

void NickBar::setBoxes(const QString& nick, const QString& password)
{
    txtNick_ = nick;
    txtPass_ = password;
    emit boxesChanged();
}

void NickBar::setNickBox(const QString& nick)
{
    txtNick_ = nick;
    emit boxesChanged();
}

void NickBar::nickTyped(const QString& nick)
{
    if (txtNick_ == nick)
        return;
    txtNick_ = nick;
    // A password belongs to the nick it was typed for.
    txtPass_.clear();
    emit boxesChanged();
}

void NickBar::passTyped(const QString& password)
{
    if (txtPass_ == password)
        return;
    txtPass_ = password;
    emit boxesChanged();
}

void NickBar::show()
{
    if (!shown_) {
        nickBefore_ = txtNick_;
        passBefore_ = txtPass_;
    }
    setShown(true);
}

void NickBar::cancel()
{
    if (!shown_)
        return;
    // The nick box also shows the nick in use: a nick typed and given up must
    // not stay there, nor be saved at the next own nick change.
    setBoxes(nickBefore_, passBefore_);
    setShown(false);
}

void NickBar::cambiar()
{
    if (!connection_.IsConnected)
        return;
    const QString nick = txtNick_;
    // A refused nick falls back to the one we had.
    connection_.AlternateNick = connection_.CurrentNick;
    hooks_.display(QStringLiteral("<!> Changing nickname to ") + nick);
    connection_.CurrentNick = nick;
    hooks_.send(services::nickChangeLine(nick, txtPass_));
    hooks_.setPendingNick(nick);
    setShown(false);
}

void NickBar::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    emit shownChanged(shown);
}

}  // namespace quibra::app
