#pragma once
// Find and zoom for a chat view. Ctrl+F opens a find bar over the view
// (next, previous, letter case); Ctrl+plus, Ctrl+minus and Ctrl with the
// wheel make the text larger or smaller, the messages already shown too;
// Ctrl+0 brings it back. The keys work anywhere in the view's window, so
// they reach the view while the focus stays in the message box.

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace quibra::ui {

class ChatFindBar;

class ChatViewTools : public QObject {
    Q_OBJECT
public:
    // Text size steps of one point each way from the view's own size.
    static constexpr int kMinZoom = -4;
    static constexpr int kMaxZoom = 20;

    // Gives `chatView` its find bar and zoom when it is a text view (else
    // nothing, and null). The tools live as long as the view.
    static ChatViewTools* attach(QWidget* chatView);
    // The tools of a view they were attached to, or null.
    static ChatViewTools* of(QWidget* chatView);

    ChatFindBar* findBar() const { return bar_; }
    int zoom() const { return zoom_; }

    void openFind();
    void setZoom(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ChatViewTools(QTextEdit* view);
    void placeBar();

    QTextEdit* view_;
    QWidget* viewport_ = nullptr;
    ChatFindBar* bar_ = nullptr;
    qreal basePointSize_ = 0;  // the view's size at zoom 0 (pixels when it has no point size)
    bool basePixels_ = false;
    int zoom_ = 0;
    int wheelDelta_ = 0;  // eighths of a degree not yet turned into a step
};

// The bar itself: the text to find, previous and next (arrows), the letter case
// and a close button. Enter finds the next, Shift+Enter the previous, Esc closes.
class ChatFindBar : public QFrame {
    Q_OBJECT
public:
    explicit ChatFindBar(QTextEdit* view);

    QLineEdit* textBox() const { return text_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QCheckBox* caseBox() const { return case_; }
    QLabel* status() const { return status_; }

    void open();
    void close();
    // Selects the next (or previous) place of the text in the view, going
    // round at the end; false when it is nowhere.
    bool find(bool backward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool findFrom(int position, bool backward);

    QTextEdit* view_;
    QLineEdit* text_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QCheckBox* case_ = nullptr;
    QLabel* status_ = nullptr;
    QToolButton* close_ = nullptr;
    QPointer<QWidget> focusBefore_;  // where the focus goes back on closing
};

}  // namespace quibra::ui
