/*
 * Keeps one secondary room's window state. Membership events from the dispatcher update the
 * UserList and, when user movement is shown, render a notice into the room's view. Every rendered
 * line goes through New_msg, which applies the shared transcript and the renderer, logs under "#"
 * plus the room and handles highlighting and scrolling. roomName() is cut from the caption "Canal
 * " plus the lower-cased room, so sends, PART and logs depend on it. The user list's pop-up acts
 * on the host's selected nick.
 */
#include "conversations/FrmRoom.h"

#include <QSet>

#include "irc/LineParser.h"
#include "conversations/ChatRenderSettings.h"
#include "display/Notices.h"

namespace quibra::conversations {

namespace notices = display::notices;

namespace {

const QChar kColor = display::kColor;
constexpr int kPickerEntries = 17;
constexpr int kScrollBottom = 800000000;

// Picker entries 1 to 16 map to colour numbers 0 to 15; entry 17 and anything out of range give
// none.
bool isSwatchEntry(int entry)
{
    return entry >= 1 && entry < kPickerEntries;
}

}  // namespace

QString roomForeColorCode(int entry)
{
    if (!isSwatchEntry(entry))
        return {};
    // Foreground code: the colour character and a two-digit number, e.g. entry 5 gives kColor +
    // "04".
    return kColor + QStringLiteral("%1").arg(entry - 1, 2, 10, QLatin1Char('0'));
}

QString roomBackColorCode(int entry)
{
    if (!isSwatchEntry(entry))
        return {};
    // The background code keeps foreground 0 and adds the unpadded background number, e.g. entry
    // 12 gives kColor + "0,11".
    return kColor + QStringLiteral("0,") + QString::number(entry - 1);
}

FrmRoom::FrmRoom(RoomHost& host, const QString& room, std::unique_ptr<platform::HtmlView> view, QObject* parent)
    : QObject(parent), host_(host), caption_(QStringLiteral("Canal ") + room.toLower()), view_(std::move(view))
{
    // When the user list reports it is full, the main display gets one notice naming this window
    // and the limit.
    connect(&users_, &UserList::filled, this, [this](int maxEntries) {
        host_.display(QStringLiteral("<!> Lista de usuarios de ") + caption_ +
                      QStringLiteral(" llena (%1 nicks): los demas no se muestran.").arg(maxEntries));
    });
}

FrmRoom::~FrmRoom() = default;

display::RenderSettings FrmRoom::renderSettings() const
{
    return chatRenderSettings(host_.options(), host_.emoticonBaseUrl(), host_.pictureBaseUrl());
}

void FrmRoom::New_msg(const QString& html, bool mention)
{
    if (closed_)
        return;
    // The log name is "#" plus the room; the lambda runs only when logging is on.
    const QString shown = host_.transcript().shown([this] { return QStringLiteral("#") + roomName(); }, html);
    view_->execScript(display::roomViewStatement(shown, renderSettings(), display::ViewKind::Room),
                      display::scriptLanguage());
    // Highlighting and the mentioned signal happen only for lines that name us; scrolling follows
    // the Scroll toggle.
    if (mention)
        view_->highlightLast();
    if (roomScroll_)
        view_->scrollTo(0, kScrollBottom);
    if (mention)
        emit mentioned();
}

void FrmRoom::render(const QString& html)
{
    New_msg(html);
}

QString FrmRoom::nickclean(const QString& nick)
{
    const irc::CleanNick clean = irc::nickclean(nick);
    // As a side effect, prefixFlag_ records whether the last cleaned nick had a prefix; NickJoin
    // reads it right after.
    prefixFlag_ = clean.hadPrefix;
    return clean.nick;
}

void FrmRoom::NickJoin(const QString& nick, const QString& virtualIp)
{
    const QString c = nickclean(nick);
    const bool own = c == ownNick();
    // Icon order: a prefix beats our own nick, and being ignored beats both.
    int icon = own ? kIconOwn : kIconUser;
    if (prefixFlag_)
        icon = kIconPrefixed;
    // A join into an empty list adds nothing: the names reply fills it.
    if (!users_.contains(c) && !users_.isEmpty()) {
        int color = own ? kOwnNickColor : kDefaultColor;
        if (host_.IsIgnored(nick)) {
            icon = kIconIgnored;
            color = kIgnoredColor;
        }
        users_.add(c, icon, virtualIp, color);
    }
    // The notice and the clone check happen even when the nick was not added.
    if (!showMovement())
        return;
    render(notices::windowJoined(c, roomName()));
    // Each other listed nick with the same virtual IP is reported both here and in the main
    // display.
    for (const QString& other : cloneReport(users_, virtualIp, c)) {
        render(notices::windowClones(nick, other));
        host_.display(QStringLiteral("<!> Clones [") + nick + QStringLiteral(" | ") + other + QStringLiteral(" ] !"));
    }
}

void FrmRoom::nickexpulsado(const QString& by, const QString& nick, const QString& room)
{
    if (users_.removeFirst(nick) < 0 || !showMovement())
        return;
    render(notices::windowKicked(by, nick, room));
}

void FrmRoom::NickChange(const QString& oldNick, const QString& newNick, const QString& askedFor,
                         const QString& virtualIp)
{
    // Our own rename reaches the host even when this room does not list the old nick.
    if (oldNick == ownNick())
        host_.ownNickChanged(newNick);
    const int row = users_.indexOf(oldNick);
    if (row < 0)
        return;
    // The own-nick icon is used when the new nick is the one asked for or the old nick was ours;
    // otherwise the plain user icon.
    int icon = askedFor != newNick && oldNick != ownNick() ? kIconUser : kIconOwn;
    int color = kDefaultColor;
    if (host_.IsIgnored(newNick)) {
        icon = kIconIgnored;
        color = kIgnoredColor;
    }
    // Our own colour wins over the ignored colour, but the ignored icon stays.
    if (newNick == ownNick())
        color = kOwnNickColor;
    // The entry is removed and added again under the new nick rather than changed in place.
    users_.removeAt(row);
    users_.add(newNick, icon, virtualIp, color);
    if (showMovement())
        render(notices::windowNickChanged(oldNick, newNick));
}

void FrmRoom::NickClose(const QString& nick, const QString& reason)
{
    // Every window hears every quit; only the one that listed the nick tells it.
    if (users_.removeFirst(nick) < 0 || !showMovement())
        return;
    render(notices::windowQuit(nick, reason));
}

void FrmRoom::NickPart(const QString& nick, const QString& room)
{
    if (users_.removeFirst(nick) < 0 || !showMovement())
        return;
    render(notices::windowParted(nick, room));
}

void FrmRoom::ignora(const QString& nick, const QString& mode)
{
    users_.markIgnored(nick, mode);
}

bool FrmRoom::addNames(const QString& names)
{
    // A names reply may come in several lines and repeat nicks already listed;
    // every "@" and "+" goes, and a doubled blank does not cut the list short.
    const QString own = ownNick();
    QList<UserEntry> batch;
    for (QStringView piece : QStringView(names).tokenize(u' ', Qt::SkipEmptyParts)) {
        qsizetype at = 0;
        // Leading @ and + are stripped in any mix, e.g. "@+ana bob" gives ana with the prefixed
        // icon and bob with the plain one.
        while (at < piece.size() && (piece[at] == u'@' || piece[at] == u'+'))
            ++at;
        const bool prefixed = at > 0;
        // prefixFlag_ ends up with the state of the last piece in the line.
        prefixFlag_ = prefixed;
        // A piece made only of prefix characters adds nothing.
        if (at == piece.size())
            continue;
        UserEntry e;
        e.nick = piece.mid(at).toString();
        const bool isOwn = e.nick == own;
        e.icon = prefixed ? kIconPrefixed : isOwn ? kIconOwn : kIconUser;
        e.color = isOwn ? kOwnNickColor : kDefaultColor;
        batch.append(std::move(e));
    }
    // Nicks listed already, or twice in the line, are left out there.
    users_.addMissing(batch);
    return true;
}

void FrmRoom::setText2(const QString& text)
{
    if (text2_ == text)
        return;
    text2_ = text;
    emit text2Changed();
}

void FrmRoom::sendText2()
{
    if (closed_)
        return;
    const compose::TypedLine line = compose::parseTypedLine(text2_);
    // Commands go to the host with "#" plus the room as target and echo into this view.
    if (line.isCommand) {
        host_.runCommand(line, {QStringLiteral("#") + roomName(), [this](const QString& html) { New_msg(html); }});
        return;
    }
    // The box keeps what was typed; only RoomMsg's own copy gets the decorations.
    QString says = line.text;
    host_.RoomMsg(says, QStringLiteral("#") + roomName(), codes_.Bold, codes_.Underline, codes_.Italic,
                  codes_.ForeColor, codes_.BackColor);
}

void FrmRoom::sendClicked()
{
    sendText2();
}

void FrmRoom::enterPressed()
{
    sendText2();
    setText2(QString());
}

void FrmRoom::toggleBold()
{
    // Each toggle flips between empty and its code; the caption shows "-" while the style is on.
    codes_.Bold = codes_.Bold.isEmpty() ? QString(display::kBold) : QString();
    emit stylesChanged();
}

void FrmRoom::toggleUnderline()
{
    codes_.Underline = codes_.Underline.isEmpty() ? QString(display::kUnderline) : QString();
    emit stylesChanged();
}

void FrmRoom::toggleItalic()
{
    codes_.Italic = codes_.Italic.isEmpty() ? QString(display::kItalic) : QString();
    emit stylesChanged();
}

void FrmRoom::chooseForeColor(int entry)
{
    // Entry 17 passes this check but maps to an empty code, so it clears the colour.
    if (entry < 1 || entry > kPickerEntries)
        return;
    codes_.ForeColor = roomForeColorCode(entry);
    emit stylesChanged();
}

void FrmRoom::chooseBackColor(int entry)
{
    if (entry < 1 || entry > kPickerEntries)
        return;
    codes_.BackColor = roomBackColorCode(entry);
    emit stylesChanged();
}

void FrmRoom::save()
{
    host_.saveView(*view_);
}

void FrmRoom::close()
{
    if (closed_)
        return;
    // PART goes out only while both the socket and the connection state say connected; the window
    // closes either way.
    if (host_.socketConnected() && host_.connection().IsConnected)
        host_.send(QStringLiteral("PART #") + roomName() + QStringLiteral(" :Zuv_Platicon [") +
                   host_.farewellAddress() + QStringLiteral(" Bye :D ]"));
    closed_ = true;
    emit closed();
}

void FrmRoom::toggleScroll()
{
    roomScroll_ = !roomScroll_;
    emit scrollChanged(roomScroll_);
}

void FrmRoom::clearView()
{
    view_->setDocumentHtml(QString());
}

bool FrmRoom::listReleased(int row, bool rightButton)
{
    if (row < 0 || row >= users_.count())
        return false;
    const QString nick = users_.at(row).nick;
    // Any release on a row makes its nick the host's selected nick, which copy, mention, ignore
    // and whois act on.
    host_.SelectedNick() = nick;
    if (!rightButton || nick.isEmpty())
        return false;
    popupNick_ = nick;
    // The ignore entry's caption starts from whether the nick is ignored now.
    ignoreCaption_ = (host_.IsIgnored(nick) ? QStringLiteral("Designorar a: ") : QStringLiteral("Ignorar a: ")) + nick;
    return true;
}

void FrmRoom::listDoubleClicked(int row)
{
    if (row < 0 || row >= users_.count())
        return;
    host_.Abre_Privado(users_.at(row).nick);
}

void FrmRoom::copyNick()
{
    host_.dialogs().setClipboardText(host_.SelectedNick());
    // After copying, the selected nick is empty until the next release on a row.
    host_.SelectedNick().clear();
}

void FrmRoom::mention()
{
    // Appends the selected nick, framed by coloured bracket marks, to the box without sending
    // anything.
    setText2(text2_ + kColor + QStringLiteral("04 (]") + kColor + QStringLiteral("07 ") + host_.SelectedNick() +
             QStringLiteral(" ") + kColor + QStringLiteral("04[)") + kColor + QStringLiteral("01 "));
}

void FrmRoom::toggleIgnore()
{
    const QString nick = host_.SelectedNick();
    // The mode follows the shown caption: "Ignorar a: " with the selected nick means ignore (+),
    // anything else unignore (-); the caption then flips and names the pop-up's nick.
    const QString mode = ignoreCaption_ == QStringLiteral("Ignorar a: ") + nick ? QStringLiteral("+") : QStringLiteral("-");
    host_.SetIgnore(nick, mode);
    ignoreCaption_ = (mode == QStringLiteral("+") ? QStringLiteral("Designorar a: ") : QStringLiteral("Ignorar a: ")) +
                     popupNick_;
}

void FrmRoom::whois()
{
    host_.send(QStringLiteral("WHOIS ") + host_.SelectedNick());
}

void FrmRoom::privateFree()
{
    RoomHost* host = &host_;
    host_.dialogs().inputBox(QStringLiteral("Introduce Nick con quien quieres comunicarte."), QString(), QString(),
                             [host](const QString& answer) {
                                 // An empty answer opens nothing.
                                 if (!answer.isEmpty())
                                     host->Abre_Privado(answer);
                             });
}

}  // namespace quibra::conversations
