/*
 * Adds search and zoom to a chat view that is a QTextEdit. ChatViewTools is a child of the view,
 * so it is destroyed with it, and attach gives each view at most one of these objects. It installs
 * window-wide shortcuts and event filters on the view and its viewport. Ctrl+wheel and the zoom
 * keys step a zoom level, which rewrites the view's font starting from the size it had when the
 * tools were attached. ChatFindBar is a child frame floating at the top-right of the view. It
 * searches the view's document, wrapping round at the ends, and selects each match with the view's
 * own cursor.
 */
#include "ui/ChatViewTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace quibra::ui {

namespace {

// The gap in pixels between the find bar and the view's top and right edges.
constexpr int kBarMargin = 6;
constexpr int kBarMaxWidth = 460;
// The smallest zoomed font size, in points or in pixels depending on how the base font is
// measured.
constexpr qreal kMinPointSize = 5;

}  // namespace

// ---------------------------------------------------------------------------
// ChatViewTools

ChatViewTools* ChatViewTools::attach(QWidget* chatView)
{
    // Only a QTextEdit gets tools; any other widget, or null, gives nullptr.
    auto* view = qobject_cast<QTextEdit*>(chatView);
    if (!view)
        return nullptr;
    // Attaching again returns the existing tools, so the shortcuts and event filters are never
    // installed twice.
    if (ChatViewTools* tools = of(view))
        return tools;
    return new ChatViewTools(view);
}

ChatViewTools* ChatViewTools::of(QWidget* chatView)
{
    return chatView ? chatView->findChild<ChatViewTools*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ChatViewTools::ChatViewTools(QTextEdit* view) : QObject(view), view_(view)
{
    const QFont font = view_->font();
    // A font set in pixels reports a point size of -1. In that case the base size is kept in
    // pixels and each zoom step adds one pixel instead of one point.
    basePixels_ = font.pointSizeF() <= 0;
    basePointSize_ = basePixels_ ? font.pixelSize() : font.pointSizeF();

    // The bar is a child of the view and stays hidden until openFind is called.
    bar_ = new ChatFindBar(view_);
    bar_->hide();
    view_->installEventFilter(this);
    viewport_ = view_->viewport();
    // Wheel events reach the viewport rather than the text edit, so the viewport gets the filter
    // too. It is stored so that eventFilter can compare against it without asking the view.
    viewport_->installEventFilter(this);

    // The view's window: the keys work while the message box has the focus.
    auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* s = new QShortcut(keys, view_);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, action] {
            // The main window can show another panel in the view's place.
            if (view_->isVisible())
                action();
        });
    };
    shortcut(QKeySequence::Find, [this] { openFind(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { setZoom(zoom_ + 1); });
    // Ctrl+= zooms in as well, so the key shared with "+" works without Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setZoom(zoom_ + 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { setZoom(zoom_ - 1); });
    // Zoom level 0 brings back the base size.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(0); });
}

void ChatViewTools::openFind()
{
    // The bar is placed before it is shown, since resize events move it only while it is visible.
    placeBar();
    bar_->open();
}

void ChatViewTools::setZoom(int steps)
{
    // Steps are kept within kMinZoom..kMaxZoom. A request that ends on the current level changes
    // nothing; for example, Ctrl++ at the highest level returns here.
    steps = std::clamp(steps, kMinZoom, kMaxZoom);
    if (steps == zoom_)
        return;
    zoom_ = steps;
    // The size is the base plus one unit per step: a base of 10 pt at zoom level 2 gives 12 pt. It
    // is never allowed below 5.
    const qreal size = std::max(kMinPointSize, basePointSize_ + steps);
    // The document's default font: messages give their sizes relative to it,
    // so what is already shown follows.
    QFont font = view_->font();
    if (basePixels_)
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size);
    view_->setFont(font);
}

void ChatViewTools::placeBar()
{
    const QRect area = view_->rect();
    // The bar is the view's width less both margins, at most 460 and never negative. For example,
    // a view 300 wide gives 288.
    const int width = std::min(kBarMaxWidth, std::max(0, area.width() - 2 * kBarMargin));
    const int height = bar_->sizeHint().height();
    // rect().right() is the width minus 1, so the bar ends 6 pixels in from the right edge. For a
    // 300-wide view: 299 − 6 − 288 + 1 = 6, which centres the bar.
    bar_->setGeometry(area.right() - kBarMargin - width + 1, area.top() + kBarMargin, width, height);
}

bool ChatViewTools::eventFilter(QObject* watched, QEvent* event)
{
    // The view's own parts are not asked for here: while the view is being
    // destroyed its viewport still sends events, and the view is no longer a text edit.
    if (event->type() == QEvent::Resize && watched == view_ && bar_->isVisible()) {
        placeBar();
    } else if (event->type() == QEvent::Wheel && watched == viewport_) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Our own steps, in place of the view's unbounded zoom.
            wheelDelta_ += wheel->angleDelta().y();
            const int steps = wheelDelta_ / 120;
            wheelDelta_ -= steps * 120;
            if (steps != 0)
                setZoom(zoom_ + steps);
            // The event is consumed even when no full step was reached, so the view never applies
            // its own zoom.
            return true;
        }
        // Any wheel event without Ctrl throws away a partly gathered step.
        wheelDelta_ = 0;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// ChatFindBar

ChatFindBar::ChatFindBar(QTextEdit* view) : QFrame(view), view_(view)
{
    setObjectName(QStringLiteral("chatFindBar"));
    setFrameShape(QFrame::StyledPanel);
    // The background is filled so that the chat text underneath does not show through the bar.
    setAutoFillBackground(true);

    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("findText"));
    text_->setPlaceholderText(QStringLiteral("Buscar en el chat"));
    text_->setClearButtonEnabled(true);
    // Room for a word or two even when the main window's chat is narrow.
    text_->setMinimumWidth(120);
    // The filter handles Enter and Escape in the search box.
    text_->installEventFilter(this);

    auto button = [](const QString& text, const QString& name, const QString& tip) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setObjectName(name);
        b->setToolTip(tip);
        // Buttons never take focus, so clicking them leaves the keyboard in the search box.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    previous_ = button(QStringLiteral("\u25b2"), QStringLiteral("findPrevious"), QStringLiteral("Anterior (Mayús+Intro)"));
    next_ = button(QStringLiteral("\u25bc"), QStringLiteral("findNext"), QStringLiteral("Siguiente (Intro)"));
    close_ = button(QStringLiteral("\u2715"), QStringLiteral("findClose"), QStringLiteral("Cerrar (Esc)"));
    case_ = new QCheckBox(QStringLiteral("Aa"));
    case_->setObjectName(QStringLiteral("findCase"));
    case_->setToolTip(QStringLiteral("Distinguir mayúsculas y minúsculas"));
    case_->setFocusPolicy(Qt::NoFocus);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("findStatus"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 4);
    row->setSpacing(4);
    row->addWidget(text_, 1);
    row->addWidget(status_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(case_);
    row->addWidget(close_);

    // A click anywhere on the bar keeps the keyboard in its box, never in the view below.
    setFocusProxy(text_);
    setFocusPolicy(Qt::ClickFocus);

    connect(previous_, &QToolButton::clicked, this, [this] { find(true); });
    connect(next_, &QToolButton::clicked, this, [this] { find(false); });
    connect(close_, &QToolButton::clicked, this, &ChatFindBar::close);
    // Typing refines the place found: the search starts where the last one did.
    connect(text_, &QLineEdit::textEdited, this, [this] {
        // The search starts at the start of the current selection, so the current match is tested
        // again. Typing "ab" after "a" therefore extends the same match instead of jumping to the
        // next one.
        findFrom(view_->textCursor().selectionStart(), false);
    });
    connect(case_, &QCheckBox::toggled, this, [this] {
        findFrom(view_->textCursor().selectionStart(), false);
    });
}

void ChatFindBar::open()
{
    QWidget* focus = QApplication::focusWidget();
    // The widget that had the focus, such as the message box, is remembered so close can give the
    // focus back. Reopening while the search box itself has the focus keeps the widget remembered
    // earlier.
    if (focus && focus != text_)
        focusBefore_ = focus;
    show();
    raise();
    text_->setFocus(Qt::ShortcutFocusReason);
    // Everything in the box is selected, so typing replaces the previous search.
    text_->selectAll();
}

void ChatFindBar::close()
{
    hide();
    status_->clear();
    // With no widget remembered, the focus goes to the chat view.
    if (focusBefore_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
    else
        view_->setFocus(Qt::OtherFocusReason);
}

bool ChatFindBar::find(bool backward)
{
    const QTextCursor at = view_->textCursor();
    // Forward searches start after the current selection and backward ones at its start, so the
    // current match is skipped and the search moves on to the next one.
    return findFrom(backward ? at.selectionStart() : at.selectionEnd(), backward);
}

bool ChatFindBar::findFrom(int position, bool backward)
{
    const QString wanted = text_->text();
    QTextCursor none = view_->textCursor();
    // An empty search removes the highlight by clearing the selection on a copy of the view's
    // cursor, and clears the status text.
    if (wanted.isEmpty()) {
        none.clearSelection();
        view_->setTextCursor(none);
        status_->clear();
        return false;
    }
    QTextDocument* doc = view_->document();
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (case_->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor from(doc);
    // characterCount includes the final paragraph separator, so the last valid position is the
    // count minus 1; an empty document clamps to 0.
    from.setPosition(std::clamp(position, 0, std::max(0, doc->characterCount() - 1)));
    QTextCursor found = doc->find(wanted, from, flags);
    if (found.isNull()) {
        // Round the end to the other side.
        QTextCursor edge(doc);
        // A forward search goes round to the document's start and a backward one to its end. If
        // the text is nowhere in the document, this second search also finds nothing.
        edge.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = doc->find(wanted, edge, flags);
    }
    if (found.isNull()) {
        none.clearSelection();
        view_->setTextCursor(none);
        status_->setText(QStringLiteral("Sin resultados"));
        return false;
    }
    status_->clear();
    // The match becomes the view's selection; it is both the highlight and the starting point of
    // the next search.
    view_->setTextCursor(found);
    view_->ensureCursorVisible();
    return true;
}

bool ChatFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward and Enter searches forward.
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quibra::ui
