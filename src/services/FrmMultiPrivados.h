#pragma once
// The multi-private sender: one private message to many users, one user a
// tick with a pause between messages so that the server's flood limits are
// not hit. The user fills a list of nicks from the main room or from every
// secondary room, ticks the recipients, chooses the pause and starts.

#include "platform/Clock.h"
#include "services/ServiceHost.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace quibra::services {

class FrmMultiPrivados : public QObject {
    Q_OBJECT
public:
    // The first tick of a window's first run comes after this.
    static constexpr int kFirstIntervalMs = 1000;
    // The progress bar's maximum at rest.
    static constexpr int kRestMaximum = 10;
    // Pauses are whole seconds from 1 up to this; anything else is 1 second.
    static constexpr int kMaxPauseSeconds = 3600;

    struct Row {
        QString nick;
        bool ticked = false;
    };

    explicit FrmMultiPrivados(ServiceHost& host, QObject* parent = nullptr);
    ~FrmMultiPrivados() override;

    // "Herramientas > Multi Privados": loads the window when it is not loaded, then shows it.
    void show();
    // Back to rest with the main room's users.
    void Form_Load();
    // The window was closed: a run stops, and the next show loads it anew.
    void closed();
    bool isLoaded() const { return loaded_; }

    QString caption() const { return QStringLiteral("Multi Privados"); }
    // The message.
    QString Text1() const { return Text1_; }
    void setText1(const QString& text);
    // The pause in seconds, as typed.
    QString Combo1() const { return Combo1_; }
    void setCombo1(const QString& text);
    static QStringList Combo1Items();
    // The pause `text` stands for, in milliseconds.
    static int pauseMs(const QString& text);

    const QList<Row>& ListView1() const { return rows_; }
    void setTicked(int row, bool ticked);

    int progressMaximum() const { return progressMax_; }
    int progressValue() const { return progressValue_; }
    bool sendEnabled() const { return sendEnabled_; }
    bool isRunning() const;
    int timerInterval() const { return interval_; }
    // The list position of the walk (0 at rest) and the nick last sent to.
    int position() const { return position_; }
    QString recipient() const { return recipient_; }

    // The main room's users, in order, unticked.
    void Actualiza_Usuarios();
    void actualizarSalaPrincipalClicked();  // "Actualizar Sala Principal"
    void actualizarTodosClicked();          // "Actualizar Todos"
    void seleccionarTodosClicked();         // "Seleccionar Todos"
    void seleccionarNingunoClicked();       // "Seleccionar Ninguno"
    void enviarMensajesClicked();           // "Enviar Mensajes"
    // One row of the walk.
    void Timer1_Timer();

signals:
    void text1Changed();
    void combo1Changed();
    // Rows were replaced.
    void listChanged();
    // The tick of one row changed.
    void rowChanged(int row);
    // The progress bar, the start button or the timer.
    void stateChanged();
    void showRequested();

private:
    void setRows(const QStringList& nicks);
    void toRest();

    ServiceHost& host_;
    std::unique_ptr<platform::Timer> Timer1_;
    int interval_ = kFirstIntervalMs;
    bool loaded_ = false;
    QString Text1_;
    QString Combo1_ = QStringLiteral("10");
    QList<Row> rows_;
    int progressMax_ = kRestMaximum;
    int progressValue_ = 0;
    bool sendEnabled_ = true;
    int position_ = 0;
    QString recipient_;
};

}  // namespace quibra::services
