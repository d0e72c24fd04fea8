/*
 * Runs the memo window. It asks the memo service for its list, parses each reply with cutMemoLine
 * into list entries or memo text, and sends read, delete and send commands as the user acts. List
 * replies add to list_, other lines fill the read view, and a sent notice fills the message box.
 * The window switches between a compose frame and a read frame, and the HTML view is requested
 * from the host on first use. A caret position is kept so that colour codes are inserted where the
 * user was typing.
 */
#include "services/FrmMemoTool.h"

#include "common/Text.h"

#include "display/Notices.h"
#include "services/ServiceNicks.h"

#include <algorithm>

namespace quibra::services {

namespace {

// Sent after "PRIVMSG <memo service> " by sendLine.
const QString kReadPrefix = QStringLiteral(":READ ");
const QString kDelPrefix = QStringLiteral(":DEL ");
const QString kSendPrefix = QStringLiteral(":SEND ");
const QString kDash = QStringLiteral("-");
// The memo view shows its end once the document is in.
constexpr int kScrollToEnd = 99999;

// Parses the trimmed text in base 10; returns nothing for empty or non-numeric text.
std::optional<qlonglong> wholeNumber(const QString& number)
{
    bool ok = false;
    const qlonglong n = text::trimSpaces(number).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

// One entry of a list line, e.g. "12 Pepito 12:30:45 01/02/2024 ": the number
// is padded to two characters and followed by a blank ("1  Pepito ...").
std::optional<MemoEntry> cutEntry(const QString& piece)
{
    const QString e = text::trimSpaces(piece);
    const qsizetype numberEnd = e.indexOf(u' ');
    if (numberEnd < 0)
        return std::nullopt;
    const QString numberText = e.left(numberEnd);
    const std::optional<qlonglong> number = wholeNumber(numberText);
    if (!number)
        return std::nullopt;

    // Cuts two characters past the start of the number. With e = "1  Pepito 12:30:45 01/02/2024",
    // a is " Pepito 12:30:45 01/02/2024", b is "Pepito 12:30:45 01/02/2024", and the sender is
    // "Pepito".
    const QString a = e.mid(e.indexOf(numberText) + 2);
    const qsizetype aBlank = a.indexOf(u' ');
    if (aBlank < 0)
        return std::nullopt;
    const QString b = text::trimSpaces(a.mid(aBlank + 1));
    const qsizetype senderEnd = b.indexOf(u' ');
    if (senderEnd <= 0)
        return std::nullopt;
    const QString sender = b.left(senderEnd);

    QString a2 = a;
    a2.replace(QStringLiteral("  "), QString());
    const qsizetype senderAt = a2.indexOf(sender);
    if (senderAt < 0)
        return std::nullopt;
    // Takes the nine characters after the sender, with the leading blank included, so the example
    // gives " 12:30:45" and the date " 01/02/2024".
    const QString time = a2.mid(senderAt + sender.size(), 9);
    if (time.isEmpty())
        return std::nullopt;
    // A time cut across removed double blanks is not in the entry: no date then.
    const qsizetype timeAt = e.indexOf(time);
    const QString date = timeAt < 0 ? QString() : e.mid(timeAt + time.size());

    // Icon 1 marks an entry that has not been read; the number is rewritten without leading zeros.
    return MemoEntry{sender, QString::number(*number), time, date, 1};
}

}  // namespace

MemoLine cutMemoLine(const QString& input)
{
    QString data = input;
    // Step one: ":*" becomes ":", so the list's opening ":* " reads ": ".
    data.replace(QStringLiteral(":*"), QStringLiteral(":"));
    MemoLine out;
    // The sent notice is matched in any case.
    out.sentConfirmation = data.toLower().contains(QStringLiteral("mensaje enviado"));
    // Each list entry ends with its time zone, so a line naming CET or CEST is read as a list
    // line.
    if (data.contains(QStringLiteral("CEST")) || data.contains(QStringLiteral("CET"))) {
        out.listLine = true;
        // The service starts its list with "* " (": " once step one is done);
        // without it every piece is tried, and the first, holding the target, fits nothing.
        const qsizetype colon = data.indexOf(QStringLiteral(": "));
        // With no ": " the index is -1, and the whole line is cut into pieces.
        QString entries = data.mid(colon + 1);
        // Both zones become one separator, so splitting on "CET" cuts after every entry; the blank
        // tail after the last zone matches no entry.
        entries.replace(QStringLiteral("CEST"), QStringLiteral("CET"));
        for (const QString& piece : entries.split(QStringLiteral("CET"))) {
            if (std::optional<MemoEntry> entry = cutEntry(piece))
                out.entries.append(*entry);
        }
        return out;
    }
    // Any other line yields the text after its first colon; a line without a colon leaves text
    // unset, and the view is left as it was.
    const qsizetype colon = data.indexOf(u':');
    if (colon >= 0)
        out.text = data.mid(colon + 1);
    return out;
}

FrmMemoTool::FrmMemoTool(ServiceHost& host, std::function<display::RenderSettings()> renderSettings, QObject* parent)
    : QObject(parent), host_(host), renderSettings_(std::move(renderSettings))
{
}

FrmMemoTool::~FrmMemoTool() = default;

// Empties every box, turns all styles off, shows the compose frame, and asks for a fresh list,
// which then arrives through ProcesaMemo.
void FrmMemoTool::load()
{
    txtTo_.clear();
    txtRoom_.clear();
    txtMsg_.clear();
    txtMsgCaret_ = 0;
    txtRemitente_.clear();
    txtNums_.clear();
    txtHora_.clear();
    txtFecha_.clear();
    setText1(QString());
    bold_ = italic_ = underline_ = false;
    setFrame(Frame::Compose);
    emit boxesChanged();
    emit stylesChanged();
    verMemosClicked();
}

void FrmMemoTool::ProcesaMemo(const QString& data)
{
    const MemoLine line = cutMemoLine(data);
    // Entries are added, not replaced, because a list may come over several lines; verMemosClicked
    // empties list_ before asking again.
    if (!line.entries.isEmpty()) {
        list_.append(line.entries);
        emit listChanged();
    }
    if (line.text)
        setText1(*line.text);
    if (line.sentConfirmation) {
        // The recipient named is whatever txtTo_ holds when the notice arrives.
        txtMsg_ = QStringLiteral("Tu mensaje a sido enviado a ") + txtTo_;
        txtMsgCaret_ = int(txtMsg_.size());
        emit boxesChanged();
    }
}

void FrmMemoTool::verMemosClicked()
{
    list_.clear();
    emit listChanged();
    host_.send(QStringLiteral("PRIVMSG ") + kMemoService + QStringLiteral(" LIST"));
}

void FrmMemoTool::entryDoubleClicked(int row)
{
    if (row < 0 || row >= list_.size())
        return;
    MemoEntry& entry = list_[row];
    const std::optional<qlonglong> number = wholeNumber(entry.num);
    // The number is sent as a plain integer when it parses, and as stored otherwise.
    sendLine(kReadPrefix + (number ? QString::number(*number) : entry.num));
    txtRemitente_ = entry.sender;
    txtNums_ = entry.num;
    txtHora_ = entry.hora;
    txtFecha_ = entry.fecha;
    emit boxesChanged();
    // Only the frame changes here; the memo text arrives later through ProcesaMemo.
    LeerMensajes();
    // Icon 2 marks the entry as read.
    entry.icon = 2;
    emit listChanged();
}

void FrmMemoTool::borrarClicked()
{
    // The delete line goes out with the box text as typed; the local list is pruned only when that
    // text is a number.
    sendLine(kDelPrefix + txtNums_);
    const std::optional<qlonglong> number = wholeNumber(txtNums_);
    if (!number)
        return;
    // Compares by numeric value, so a box holding "03" removes entry "3".
    const qsizetype removed =
        list_.removeIf([&](const MemoEntry& entry) { return wholeNumber(entry.num) == number; });
    if (removed > 0)
        emit listChanged();
}

void FrmMemoTool::borrarTodosClicked()
{
    // One DEL line per entry; the list is cleared without waiting for the service to answer.
    for (const MemoEntry& entry : std::as_const(list_))
        sendLine(kDelPrefix + entry.num);
    list_.clear();
    emit listChanged();
}

void FrmMemoTool::enviarClicked()
{
    // The chosen style codes go once, before the whole message, in bold, italic, underline order.
    const QString codes = (bold_ ? QString(display::kBold) : QString()) +
                          (italic_ ? QString(display::kItalic) : QString()) +
                          (underline_ ? QString(display::kUnderline) : QString());
    QString line = kSendPrefix + txtTo_;
    // For example, to "Pepito" in room "sala" this sends ":SEND Pepito #sala " followed by the
    // codes and the message.
    if (!txtRoom_.isEmpty())
        line += QStringLiteral(" #") + txtRoom_;
    sendLine(line + u' ' + codes + txtMsg_);
}

void FrmMemoTool::guardarClicked()
{
    host_.saveView(view());
}

void FrmMemoTool::negritaClicked()
{
    bold_ = !bold_;
    emit stylesChanged();
}

void FrmMemoTool::italicaClicked()
{
    italic_ = !italic_;
    emit stylesChanged();
}

void FrmMemoTool::subrayadaClicked()
{
    underline_ = !underline_;
    emit stylesChanged();
}

void FrmMemoTool::mcolorClicked(int index)
{
    if (index < 0 || index >= kColorBoxes)
        return;
    // The index is shifted by one and padded to two digits, so box 3 adds the colour code followed
    // by "04".
    const QString code = QString(display::kColor) + QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    // The caret is clamped again in case the text has become shorter since the caret was set.
    const int at = std::clamp(txtMsgCaret_, 0, int(txtMsg_.size()));
    txtMsg_.insert(at, code);
    txtMsgCaret_ = at + int(code.size());
    emit boxesChanged();
}

void FrmMemoTool::Redacta()
{
    // Replies to the sender of the memo last opened.
    if (txtTo_ != txtRemitente_) {
        txtTo_ = txtRemitente_;
        emit boxesChanged();
    }
    setFrame(Frame::Compose);
}

void FrmMemoTool::LeerMensajes()
{
    setFrame(Frame::Read);
}

void FrmMemoTool::setTxtTo(const QString& text)
{
    if (txtTo_ == text)
        return;
    txtTo_ = text;
    emit boxesChanged();
}

void FrmMemoTool::setTxtRoom(const QString& text)
{
    if (txtRoom_ == text)
        return;
    txtRoom_ = text;
    emit boxesChanged();
}

void FrmMemoTool::setTxtMsg(const QString& text, int caret)
{
    if (txtMsg_ == text && txtMsgCaret_ == caret)
        return;
    txtMsg_ = text;
    // The caret is clamped to the new text, so a later colour code always lands inside it.
    txtMsgCaret_ = std::clamp(caret, 0, int(text.size()));
    emit boxesChanged();
}

void FrmMemoTool::setTxtMsgCaret(int caret)
{
    // Only where the next colour code goes; nothing to redraw.
    txtMsgCaret_ = std::clamp(caret, 0, int(txtMsg_.size()));
}

void FrmMemoTool::setTxtNums(const QString& text)
{
    if (txtNums_ == text)
        return;
    txtNums_ = text;
    emit boxesChanged();
}

QString FrmMemoTool::negritaCaption() const
{
    // A caption of "-" means the style is on.
    return bold_ ? kDash : QStringLiteral("Negrita");
}

QString FrmMemoTool::italicaCaption() const
{
    return italic_ ? kDash : QStringLiteral("Italica");
}

QString FrmMemoTool::subrayadaCaption() const
{
    return underline_ ? kDash : QStringLiteral("Subrayada");
}

platform::HtmlView& FrmMemoTool::view()
{
    // Created by the host on first use and kept for the window's lifetime.
    if (!view_)
        view_ = host_.makeView();
    return *view_;
}

void FrmMemoTool::sendLine(const QString& text)
{
    host_.send(QStringLiteral("PRIVMSG ") + kMemoService + u' ' + text);
}

void FrmMemoTool::setText1(const QString& text)
{
    if (text1_ == text)
        return;
    text1_ = text;
    emit boxesChanged();
    // The memo is received text: its markup shows as text, only our codes become HTML.
    const display::RenderSettings settings = renderSettings_ ? renderSettings_() : display::RenderSettings{};
    platform::HtmlView& memoView = view();
    // An empty text clears the view instead of rendering an empty memo.
    memoView.setDocumentHtml(text.isEmpty() ? QString()
                                            : display::ReplaceEmoticons(display::notices::escapeAngles(text), settings));
    memoView.scrollTo(0, kScrollToEnd);
}

void FrmMemoTool::setFrame(Frame frame)
{
    if (frame_ == frame)
        return;
    frame_ = frame;
    emit frameChanged();
}

}  // namespace quibra::services
