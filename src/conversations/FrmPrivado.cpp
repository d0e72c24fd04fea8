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

void FrmPrivado::nuevomsg(const QString& incomingnick, const QString& incomingmsg)
{
    if (incomingnick != host_.connection().CurrentNick)
        setCaption(captionPrefix() + incomingnick);
    // An action names its sender itself.
    if (display::notices::isActionLine(incomingmsg)) {
        Nuevo_Msg(incomingmsg);
        return;
    }
    Nuevo_Msg(display::notices::privateLine(incomingnick, incomingmsg));
}

void FrmPrivado::Nuevo_Msg(const QString& putomsg)
{
    if (closed_)
        return;
    write(display::privateViewStatement(
        putomsg, chatRenderSettings(host_.options(), host_.emoticonBaseUrl(), host_.pictureBaseUrl())));
}

void FrmPrivado::write(const QString& statement)
{
    if (view_->execScript(statement, display::scriptLanguage())) {
        view_->scrollTo(0, kScrollBottom);
        return;
    }
    // One more try later, without holding up anything else meanwhile; a
    // second refusal is left alone.
    host_.clock().singleShot(kRetryDelayMs, this, [this, statement] {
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
        host_.runCommand(line, {target, [this](const QString& html) { Nuevo_Msg(html); }});
        setText1(QString());
        return;
    }
    if (line.text != text1_)
        text1_ = line.text;  // "//" posts one "/"
    const QString prefix = display::kBold + escapeAngles(host_.connection().CurrentNick) + QStringLiteral(" : ") +
                           display::kReset;
    switch (host_.composer().randomMode()) {
    case compose::MainComposer::RandomMode::Words: {
        const QString text = compose::ColorizeWords(text1_);
        host_.SendMsg(text, target);
        Nuevo_Msg(prefix + text);
        break;
    }
    case compose::MainComposer::RandomMode::Letters: {
        const QString text = compose::ColorizeLetters(text1_);
        host_.SendMsg(text, target);
        Nuevo_Msg(prefix + text + QStringLiteral("</font>"));
        break;
    }
    case compose::MainComposer::RandomMode::Normal:
        host_.SendMsg(text1_, target);
        Nuevo_Msg(prefix + text1_);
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
