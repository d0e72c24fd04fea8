/*
 * Keeps the answering-machine template, its on/off switch and how often automatic replies may go
 * out. The box starts as the stored template, or the built-in default when none is stored. show
 * reloads it and accept writes it back to the settings. contesta fills the template through
 * replyFor, sends it through the host and records the time of each reply under the lower-cased
 * nick.
 */
#include "conversations/Contestador.h"

namespace quibra::conversations {

namespace {

// Beyond this many remembered nicks, the ones past their interval are dropped.
constexpr qsizetype kRememberedNicks = 256;

}  // namespace

QString Contestador::defaultTemplate()
{
    return QStringLiteral("Estimado (USUARIO) en estos momentos  \r\n"
                          "(HORA) no me encuentro disponible. Gracias \r\n"
                          "por el Privado.\r\n");
}

Contestador::Contestador(PrivateHost& host, QObject* parent) : QObject(parent), host_(host), text1_(storedTemplate())
{
}

QString Contestador::storedTemplate() const
{
    const QString stored = host_.settings().Contestadora;
    // An empty stored template counts as none, so the built-in default applies.
    return stored.isEmpty() ? defaultTemplate() : stored;
}

void Contestador::show()
{
    // Reloading throws away edits made in the box since the last accept.
    setText1(storedTemplate());
    emit showRequested();
}

void Contestador::setText1(const QString& text)
{
    if (text1_ == text)
        return;
    text1_ = text;
    emit text1Changed();
}

void Contestador::setActive(bool on)
{
    host_.options().AnsweringMachineOn = on;
    switchCaption_ = on ? QStringLiteral("Desactivar") : QStringLiteral("Activar");
    emit switchChanged();
}

void Contestador::accept()
{
    host_.settings().Contestadora = text1_;
    host_.saveSettings();
    emit hideRequested();
}

QString Contestador::replyFor(const QString& nick, const QDateTime& now) const
{
    QString reply = text1_;
    reply.replace(QStringLiteral("(USUARIO)"), nick);
    reply.replace(QStringLiteral("(HORA)"), timeOfDayText(now));
    // One PRIVMSG line carries the whole reply.
    reply.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Stray single breaks become blanks too; the pairs were replaced first, so each pair gives one
    // blank, not two.
    reply.replace(u'\r', u' ');
    reply.replace(u'\n', u' ');
    return reply;
}

bool Contestador::contesta(const QString& nick)
{
    platform::Clock& clock = host_.clock();
    const qint64 now = clock.elapsedMs();
    const QString key = nick.toLower();  // nicks ignore letter case on IRC
    const auto last = lastReply_.constFind(key);
    // Example: after a reply at 0 ms, another to the same nick is held back until 300000 ms; at
    // 200000 this returns false and records nothing.
    if (last != lastReply_.constEnd() && now - *last < kReplyIntervalMs)
        return false;
    forgetOldReplies(now);
    lastReply_.insert(key, now);
    host_.SendMsg(replyFor(nick, clock.now()), nick);
    return true;
}

void Contestador::forgetOldReplies(qint64 now)
{
    // Pruning only starts at 256 remembered nicks; below that the hash just grows, and an expired
    // entry still in it lets a reply through.
    if (lastReply_.size() < kRememberedNicks)
        return;
    for (auto it = lastReply_.begin(); it != lastReply_.end();) {
        if (now - *it >= kReplyIntervalMs)
            it = lastReply_.erase(it);
        else
            ++it;
    }
}

}  // namespace quibra::conversations
