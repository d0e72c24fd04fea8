/*
 * Declares the main window that wraps an app::FrmMain: private build methods make the menus, a
 * central area with left and right stacked panels and a bottom bar, and the refresh methods copy
 * the logic's state into those widgets. Accessors hand the built widgets to other code so views
 * can be placed in the stacks and wired to them. Each widget pointer starts null and is set when
 * its part is built; the service dialogs stay null until their getter first runs.
 */
#pragma once
// The main window as the user sees it. It only draws FrmMain's state and
// forwards what the user does.

#include "app/FrmMain.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTreeWidget;

namespace quibra::ui {

class ComposerBar;
class IdentificaView;
class RegistradorView;
class InfoView;
class OperadorView;
class RoomListPanel;
class WhoisDialog;
class UserListView;

class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    // `chatView` is the main room view's widget; the window takes it over.
    MainWindowView(app::FrmMain& logic, QWidget* chatView, QWidget* parent = nullptr);

    QPlainTextEdit* statusConsole() const { return status_; }
    QLineEdit* nickBox() const { return txtNick_; }
    QLineEdit* roomBox() const { return txtChannel_; }
    QLineEdit* passwordBox() const { return txtPass_; }
    // The nick-change bar's buttons ("Cambiar", "Cancelar").
    QPushButton* nickChangeButton() const { return cmdCambiar_; }
    QPushButton* nickCancelButton() const { return cmdCancelar_; }
    // The service dialogs are made the first time they are shown or asked for.
    RegistradorView* registradorView();
    IdentificaView* identificaView();
    QWidget* chatView() const { return chatView_; }
    UserListView* userList() const { return users_; }
    RoomListPanel* roomList() const { return rooms_; }
    WhoisDialog* whoisDialog();
    OperadorView* operadorView();
    InfoView* infoView();
    QStackedWidget* leftStack() const { return left_; }
    QStackedWidget* rightStack() const { return right_; }
    ComposerBar* composerBar() const { return composer_; }
    // What "Herramientas > Opciones" opens.
    void setOptionsDialog(std::function<void()> show) { showOptions_ = std::move(show); }
    QLineEdit* commandBox() const { return txtCmd_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildCentral();
    QWidget* buildBottomBar();
    void refreshBoxes();
    void refreshNickBar(bool shown);
    void showUserPopup();
    void showRoomPopup();
    void refreshPanels();
    void refreshConnection(bool connected);
    void focusMessageBox();

    // Held by reference, so the logic must outlive the window.
    app::FrmMain& logic_;
    QStackedWidget* left_ = nullptr;
    QStackedWidget* right_ = nullptr;
    QWidget* chatView_ = nullptr;
    QPlainTextEdit* status_ = nullptr;
    QLineEdit* txtCmd_ = nullptr;
    ComposerBar* composer_ = nullptr;
    std::function<void()> showOptions_;
    QAction* operatorAction_ = nullptr;
    QLineEdit* txtNick_ = nullptr;
    QLineEdit* txtChannel_ = nullptr;
    QLineEdit* txtPass_ = nullptr;
    QPushButton* cmdCambiar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    // These five start null and are filled only by their getters, so code in the window must go
    // through the getter rather than read the field.
    RegistradorView* registrador_ = nullptr;
    IdentificaView* identifica_ = nullptr;
    UserListView* users_ = nullptr;
    RoomListPanel* rooms_ = nullptr;
    WhoisDialog* whois_ = nullptr;
    OperadorView* operador_ = nullptr;
    InfoView* info_ = nullptr;
    QLabel* roomLabel_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    QList<QAction*> leftActions_;
    bool titlePending_ = false;
    QList<QAction*> rightActions_;
};

}  // namespace quibra::ui
