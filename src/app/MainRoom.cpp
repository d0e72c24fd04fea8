/*
 * Logic of the main room: it renders incoming markup into the main view through the transcript,
 * keeps the window caption in step with the user list's count, and carries out the list's clicks
 * and pop-up commands. The pop-up commands act on `session_.SelectedNick`, which `listReleased`
 * sets from the released row. They send their server lines and ignore changes through the host.
 */
#include "app/MainRoom.h"

#include "compose/CommandLine.h"
#include "conversations/ChatRenderSettings.h"
#include "display/Renderer.h"

namespace quibra::app {

MainRoom::MainRoom(ChatSession& session, platform::HtmlView& view, platform::Dialogs& dialogs,
                   platform::Desktop& desktop, MainRoomHost& host, QObject* parent)
    : QObject(parent), session_(session), view_(view), dialogs_(dialogs), desktop_(desktop), host_(host)
{
    connect(&list_, &conversations::UserList::countChanged, this, [this](int count) {
        // For example, channel box "#amigos" with 12 users gives "[Quibra Ravude v .1][ amigos ][
        // 12 ]". `mid(1)` drops the leading "#".
        caption_ = QStringLiteral("[Quibra Ravude v .1][ ") + host_.txtChannel().mid(1) + QStringLiteral(" ][ ") +
                   QString::number(count) + QStringLiteral(" ]");
        emit captionChanged();
    });
    connect(&list_, &conversations::UserList::filled, this, [this](int maxEntries) {
        host_.display(QStringLiteral("<!> Lista de usuarios llena (%1 nicks): los demas no se muestran.").arg(maxEntries));
    });
}

void MainRoom::New_msg(const QString& html, bool mention)
{
    const display::RenderSettings settings =
        conversations::chatRenderSettings(session_.options, session_.EmoticonBaseUrl, session_.PictureBaseUrl);
    // The transcript gets the log name as a callable built from the current channel, and the view
    // renders the text that `shown` returns rather than the raw `html`.
    const QString shown = host_.transcript().shown(
        [this] { return conversations::mainViewLogName(session_.connection.CurrentChannel); }, html);
    view_.execScript(display::roomViewStatement(shown, settings, display::ViewKind::Main), display::scriptLanguage());
    // The highlight goes on the line just added, before any scrolling.
    if (mention)
        view_.highlightLast();
    // An offset far past any page height puts the view at its bottom.
    if (session_.options.AutoScroll)
        view_.scrollTo(0, 800000000);
    emit viewMessage();
    if (mention)
        emit mentioned();
}

void MainRoom::clearChat()
{
    view_.setDocumentHtml(QString());
}

bool MainRoom::listReleased(int row, bool rightButton)
{
    // A row outside the list, such as -1 for empty space, clears the selection. The pop-up is
    // wanted only for a right-button release on a real nick.
    const QString nick = row >= 0 && row < list_.count() ? list_.at(row).nick : QString();
    session_.SelectedNick = nick;
    return rightButton && !nick.isEmpty();
}

void MainRoom::listClicked(int row)
{
    if (row >= 0 && row < list_.count())
        emit entryClicked(list_.at(row).nick);
}

void MainRoom::listDoubleClicked(int row)
{
    if (row >= 0 && row < list_.count())
        host_.Abre_Privado(list_.at(row).nick);
}

QString MainRoom::ignoreCaption() const
{
    const QString& nick = session_.SelectedNick;
    return (host_.IsIgnored(nick) ? QStringLiteral("Designorar a: ") : QStringLiteral("Ignorar a: ")) + nick;
}

void MainRoom::popupPrivateFree()
{
    dialogs_.inputBox(QStringLiteral("Introduce Nick con quien quieres comunicarte."), QString(), QString(),
                      [this](const QString& nick) {
                          if (!nick.trimmed().isEmpty())
                              host_.Abre_Privado(nick.trimmed());
                      });
}

void MainRoom::popupCopyNick()
{
    // The selection is cleared once copied, so later pop-up commands see no nick.
    dialogs_.setClipboardText(session_.SelectedNick);
    session_.SelectedNick.clear();
}

void MainRoom::popupIgnore()
{
    const QString nick = session_.SelectedNick;
    if (nick.isEmpty())
        return;
    // The direction comes from the caption: "Ignorar a: " means the nick is not yet ignored, so it
    // is ignored now; any other caption lifts the ignore.
    const bool ignore = ignoreCaption() == QStringLiteral("Ignorar a: ") + nick;
    host_.SetIgnore(nick, ignore ? QStringLiteral("+") : QStringLiteral("-"));
    // The server silences the nick too.
    host_.send(compose::Preparecommand((ignore ? QStringLiteral("/silence +") : QStringLiteral("/silence -")) + nick));
}

void MainRoom::popupWhois()
{
    if (!session_.SelectedNick.isEmpty())
        host_.send(QStringLiteral("WHOIS ") + session_.SelectedNick);
}

bool MainRoom::profileAvailable() const
{
    // "NO DISPONIBLE" marks that the server gave no profile address. Otherwise the profile address
    // is `ProfileUrl` followed by the nick.
    return session_.connection.ProfileUrl != QStringLiteral("NO DISPONIBLE");
}

void MainRoom::popupProfile()
{
    if (profileAvailable() && !session_.SelectedNick.isEmpty())
        desktop_.openAddress(session_.connection.ProfileUrl + session_.SelectedNick);
}

void MainRoom::ignoreRoom(bool ignore)
{
    // Applies to the nicks listed at this moment. Users who join later are not affected.
    const QStringList nicks = list_.nicks();
    for (const QString& nick : nicks)
        host_.SetIgnore(nick, ignore ? QStringLiteral("+") : QStringLiteral("-"));
}

}  // namespace quibra::app
