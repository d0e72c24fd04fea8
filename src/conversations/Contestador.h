#pragma once
// The answering machine: a reply template with "(USUARIO)" and "(HORA)",
// its on/off switch and the automatic reply. The dialog is hidden rather
// than closed and keeps its state for the run.

#include "conversations/PrivateHost.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace quibra::conversations {

class Contestador : public QObject {
    Q_OBJECT
public:
    // The same nick gets at most one reply in this time, so two answering
    // machines can never keep answering each other.
    static constexpr qint64 kReplyIntervalMs = 5 * 60 * 1000;
    static QString defaultTemplate();

    explicit Contestador(PrivateHost& host, QObject* parent = nullptr);

    // Menu "Contestadora": the box shows the stored template (or the default one).
    void show();

    // The box.
    QString Text1() const { return text1_; }
    void setText1(const QString& text);

    // "Activar Contestadora": the tick is the switch.
    bool isActive() const { return host_.options().AnsweringMachineOn; }
    void setActive(bool on);
    QString switchCaption() const { return switchCaption_; }

    // "Aceptar": stores the box as the template, writes the settings, hides the dialog.
    void accept();

    // The automatic reply to `nick`; false when it was held back because
    // that nick had one less than five minutes ago.
    bool contesta(const QString& nick);
    // The reply text for `nick` at `now`: line breaks travel as blanks.
    QString replyFor(const QString& nick, const QDateTime& now) const;

signals:
    void text1Changed();
    void switchChanged();
    void showRequested();
    void hideRequested();

private:
    QString storedTemplate() const;
    void forgetOldReplies(qint64 now);

    PrivateHost& host_;
    QString text1_;
    QString switchCaption_ = QStringLiteral("Activar Contestadora");
    QHash<QString, qint64> lastReply_;  // lower-case nick -> elapsed ms of its last reply
};

}  // namespace quibra::conversations
