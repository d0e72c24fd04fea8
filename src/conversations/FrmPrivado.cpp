/*
 * Drives one private conversation. Incoming lines and the user's own sends both pass through
 * New_msg, which runs them through the shared transcript (time prefix, log) and the renderer
 * before write hands the statement to the view. The caption is a fixed prefix followed by the
 * other nick, so nick() and every send depend on it. Once close runs, closed_ makes rendering,
 * sending, retries and showing do nothing.
 */
#include "conversations/FrmPrivado.h"

#include "compose/Composer.h"
#include "conversations/ChatRenderSettings.h"
#include "display/Notices.h"

namespace quibra::conversations {

using display::notices::escapeAngles;

namespace {

constexpr int kScrollBottom = 800000000;

}  // namespace

FrmPrivado::FrmPrivado(PrivateHost& host, const QString& nick, std::unique_ptr<platform::HtmlView> view,
                       QObject* parent)
    : QObject(parent), host_(host), caption_(captionPrefix() + nick), view_(std::move(view))
{
    // The view starts with a centred heading giving the time of day the window opened.
    view_->setDocumentHtml(QStringLiteral("<center>Hora ") + timeOfDayText(host_.clock().now()) +
                           QStringLiteral("</center><br>"));
}

FrmPrivado::~FrmPrivado() = default;

void FrmPrivado::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    emit captionChanged();
}

void FrmPrivado::messageReceived(const QString& nick, const QString& text)
{
    // A message from anyone but us renames the window to that sender, so replies go to the nick as
    // it arrived.
    if (nick != host_.connection().CurrentNick)
        setCaption(captionPrefix() + nick);
    // An action names its sender itself.
    if (display::notices::isActionLine(text)) {
        New_msg(text);
        return;
    }
    New_msg(display::notices::privateLine(nick, text));
}

void FrmPrivado::New_msg(const QString& html)
{
    if (closed_)
        return;
    // The nick lambda runs only when logging is on; the log files the line under the other user's
    // nick.
    write(display::privateViewStatement(
        host_.transcript().shown([this] { return nick(); }, html),
        chatRenderSettings(host_.options(), host_.emoticonBaseUrl(), host_.pictureBaseUrl())));
}

void FrmPrivado::write(const QString& statement)
{
    // A false return means the view refused the statement; it is then queued once through the host
    // clock.
    if (view_->execScript(statement, display::scriptLanguage())) {
        view_->scrollTo(0, kScrollBottom);
        return;
    }
    // One more try later, without holding up anything else meanwhile; a
    // second refusal is left alone.
    host_.clock().singleShot(kRetryDelayMs, this, [this, statement] {
        // The window may have closed during the delay, and then the retry is dropped.
        if (closed_)
            return;
        view_->execScript(statement, display::scriptLanguage());
        view_->scrollTo(0, kScrollBottom);
    });
}

void FrmPrivado::setText1(const QString& text)
{
    if (text1_ == text)
        return;
    text1_ = text;
    emit text1Changed();
}

void FrmPrivado::sendClicked()
{
    if (closed_)
        return;
    const QString target = nick();
    const compose::TypedLine line = compose::parseTypedLine(text1_);
    if (line.isCommand) {
        // Commands run through the host with this nick as target and a callback that echoes their
        // output into this view; the box is then emptied.
        host_.runCommand(line, {target, [this](const QString& html) { New_msg(html); }});
        setText1(QString());
        return;
    }
    if (line.text != text1_)
        text1_ = line.text;  // "//" posts one "/"
    // Own lines are echoed as our nick in bold, with angle brackets escaped, then " : " and a
    // reset code.
    const QString prefix = display::kBold + escapeAngles(host_.connection().CurrentNick) + QStringLiteral(" : ") +
                           display::kReset;
    switch (host_.composer().randomMode()) {
    case compose::MainComposer::RandomMode::Words: {
        const QString text = compose::ColorizeWords(text1_);
        host_.SendMsg(text, target);
        New_msg(prefix + text);
        break;
    }
    case compose::MainComposer::RandomMode::Letters: {
        const QString text = compose::ColorizeLetters(text1_);
        host_.SendMsg(text, target);
        // Only the echoed copy gets a closing font tag; the sent text goes out without it.
        New_msg(prefix + text + QStringLiteral("</font>"));
        break;
    }
    case compose::MainComposer::RandomMode::Normal:
        host_.SendMsg(text1_, target);
        New_msg(prefix + text1_);
        break;
    }
    setText1(QString());
}

void FrmPrivado::show(bool activate)
{
    if (!closed_)
        emit showRequested(activate);
}

void FrmPrivado::save()
{
    host_.saveView(*view_);
}

void FrmPrivado::close()
{
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

}  // namespace quibra::conversations
