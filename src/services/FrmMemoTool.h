#pragma once
// The memo window's logic: the list of memos the memo service reports, reading
// and deleting them, and composing new ones with style and colour codes.
//
// The object lives as long as the main window and takes every line of the memo
// service, whether the window is open or not; opening the window (load) starts
// it afresh and asks the service for the list again.

#include "display/Renderer.h"
#include "platform/HtmlView.h"
#include "services/ServiceHost.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quibra::services {

// One row of the memo list.
struct MemoEntry {
    QString sender;  // "Remitente"
    QString num;     // "Num": the memo's number in decimal
    QString hora;    // "Hora", as cut from the service's line (leading blank included)
    QString fecha;   // "Fecha", as cut
    int icon = 1;    // 1: listed, 2: opened

    bool operator==(const MemoEntry&) const = default;
};

// What one line of the memo service carries. `data` is the line's text from
// just after "PRIVMSG " (target, colon and message).
struct MemoLine {
    bool listLine = false;        // it named a time zone (CET or CEST): list entries
    QList<MemoEntry> entries;     // the entries it adds (none when nothing fits)
    std::optional<QString> text;  // a memo or notice for the view (not for list lines)
    bool sentConfirmation = false;  // "mensaje enviado" in any case
};
MemoLine cutMemoLine(const QString& data);

class FrmMemoTool : public QObject {
    Q_OBJECT
public:
    enum class Frame { Compose, Read };
    static constexpr int kColorBoxes = 15;

    // `renderSettings` gives the chat's rendering options for the memo view
    // (the defaults when empty).
    explicit FrmMemoTool(ServiceHost& host, std::function<display::RenderSettings()> renderSettings = {},
                         QObject* parent = nullptr);
    ~FrmMemoTool() override;

    // The window opens: everything as new, then the list is asked for.
    void load();

    // The service's lines.
    void ProcesaMemo(const QString& data);

    // "Ver Memos": empties the list and asks for it again.
    void verMemosClicked();
    // Double click on row `row` of the list: reads that memo.
    void entryDoubleClicked(int row);
    // "Borrar", "Borrar Todos", "Enviar".
    void borrarClicked();
    void borrarTodosClicked();
    void enviarClicked();
    // "Redactar" and "Responder".
    void redactarClicked() { Redacta(); }
    void responderClicked() { Redacta(); }
    // "Guardar": the memo view to a file the user picks.
    void guardarClicked();
    // The style buttons and the colour box `index` (0..14).
    void negritaClicked();
    void italicaClicked();
    void subrayadaClicked();
    void mcolorClicked(int index);

    // Shows the compose frame with the last read memo's sender as recipient.
    void Redacta();
    // Shows the read frame.
    void LeerMensajes();

    // The list.
    const QList<MemoEntry>& ListView1() const { return list_; }
    Frame frame() const { return frame_; }

    // The boxes. The user edits TxtTo, TxtRoom, TxtMsg and txtNums; the others
    // are filled by reading a memo.
    QString TxtTo() const { return txtTo_; }
    QString TxtRoom() const { return txtRoom_; }
    QString TxtMsg() const { return txtMsg_; }
    int txtMsgCaret() const { return txtMsgCaret_; }
    QString TxtRemitente() const { return txtRemitente_; }
    QString txtNums() const { return txtNums_; }
    QString TxtHora() const { return txtHora_; }
    QString txtFecha() const { return txtFecha_; }
    QString Text1() const { return text1_; }
    void setTxtTo(const QString& text);
    void setTxtRoom(const QString& text);
    // The message box's text and its caret (where a colour code goes).
    void setTxtMsg(const QString& text, int caret);
    void setTxtMsgCaret(int caret);
    void setTxtNums(const QString& text);

    // Style states: each button's caption reads "-" while its style is on.
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool underline() const { return underline_; }
    QString negritaCaption() const;
    QString italicaCaption() const;
    QString subrayadaCaption() const;

    // The memo view, made on first use by the host.
    platform::HtmlView& view();

signals:
    void listChanged();
    void boxesChanged();
    void frameChanged();
    void stylesChanged();

private:
    void sendLine(const QString& text);
    void setText1(const QString& text);
    void setFrame(Frame frame);

    ServiceHost& host_;
    std::function<display::RenderSettings()> renderSettings_;
    std::unique_ptr<platform::HtmlView> view_;
    QList<MemoEntry> list_;
    Frame frame_ = Frame::Compose;
    QString txtTo_;
    QString txtRoom_;
    QString txtMsg_;
    int txtMsgCaret_ = 0;
    QString txtRemitente_;
    QString txtNums_;
    QString txtHora_;
    QString txtFecha_;
    QString text1_;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
};

}  // namespace quibra::services
