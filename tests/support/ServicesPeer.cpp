/*
 * Wraps a RawIrcClient as a scripted service. onLine narrows the relayed lines to PRIVMSGs
 * addressed to this nick and records them. It then replies through say, using the first rule whose
 * needle the text contains. The wait helpers poll received_ while the event loop runs, so
 * recording and replies happen during those waits.
 */
#include "support/ServicesPeer.h"

#include "support/WaitFor.h"

namespace quibra::test {

ServicesPeer::ServicesPeer(const QString& nick, QObject* parent) : QObject(parent), client_(nick)
{
    connect(&client_, &RawIrcClient::lineReceived, this, &ServicesPeer::onLine);
}

bool ServicesPeer::connectAndRegister(quint16 port, int timeoutMs)
{
    return client_.connectAndRegister(port, timeoutMs);
}

void ServicesPeer::answer(const QString& needle, const QStringList& replies)
{
    rules_.append({needle, replies});
}

void ServicesPeer::say(const QString& target, const QString& text)
{
    client_.sendLine(QStringLiteral("PRIVMSG ") + target + QStringLiteral(" :") + text);
}

QStringList ServicesPeer::received() const
{
    return received_;
}

QStringList ServicesPeer::receivedLines() const
{
    return receivedLines_;
}

void ServicesPeer::onLine(const QString& line)
{
    // ":sender!user@host PRIVMSG <us> :text"
    if (!line.startsWith(u':'))
        return;
    const QStringList words = line.split(u' ');
    // The target is compared case-insensitively, as IRC nicks are; channel messages and other
    // commands are dropped.
    if (words.size() < 3 || words[1] != QStringLiteral("PRIVMSG")
        || words[2].compare(client_.nick(), Qt::CaseInsensitive) != 0)
        return;
    // Searching from 1 skips the prefix's colon, so the first " :" begins the text. Example:
    // ":ana!u@h PRIVMSG nick :hi there" gives text "hi there" and sender "ana".
    const qsizetype textAt = line.indexOf(QStringLiteral(" :"), 1);
    const QString text = textAt < 0 ? QString() : line.mid(textAt + 2);
    const QString sender = words[0].mid(1).section(u'!', 0, 0);
    receivedLines_.append(line);
    received_.append(text);
    for (const Rule& rule : std::as_const(rules_)) {
        if (!text.contains(rule.needle))
            continue;
        for (const QString& reply : rule.replies)
            say(sender, reply);
        // Only the first matching rule answers, even if later rules would match too.
        break;
    }
}

QString ServicesPeer::waitForText(const QString& needle, int timeoutMs)
{
    QString found;
    waitFor(
        [&] {
            for (const QString& t : std::as_const(received_)) {
                if (t.contains(needle)) {
                    found = t;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool ServicesPeer::waitForCount(int count, int timeoutMs)
{
    return waitFor([&] { return received_.size() >= count; }, timeoutMs);
}

}  // namespace quibra::test
