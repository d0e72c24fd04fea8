#pragma once
// The table behind the room windows and the private windows. Slot 0 never
// holds a window; every opened window takes a new slot at the end, and slots
// are never removed or reused. A closed window leaves its slot empty: it
// matches no caption any more and receives nothing.
//
// `Window` is a QObject with caption(), isClosed(), close() and a closed()
// signal. A window with a captionChanged() signal is found under its new
// caption from then on.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace quibra::conversations {

template <class Window>
class WindowTable {
public:
    // Windows the server's lines may open at once: a server joining us to
    // thousands of rooms, or messages from thousands of nicks, must not open
    // thousands of windows.
    static constexpr int kMaxOpenWindows = 100;

    WindowTable() { slots_.emplace_back(); }  // slot 0 stays empty for the whole run
    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // Number of slots, slot 0 included.
    int slotCount() const { return int(slots_.size()); }
    int openCount() const { return openCount_; }
    bool isFull() const { return openCount_ >= kMaxOpenWindows; }

    // The open window in `slot`, or nullptr (slot 0, closed windows, out of range).
    Window* at(int slot) const
    {
        if (slot < 0 || slot >= slotCount())
            return nullptr;
        Window* window = slots_[size_t(slot)].window;
        return window && !window->isClosed() ? window : nullptr;
    }
    // The first open slot whose window's caption is exactly `caption`, or -1.
    int slotByCaption(const QString& caption) const
    {
        const auto it = openByCaption_.constFind(caption);
        return it == openByCaption_.constEnd() ? -1 : it->first();
    }
    Window* findByCaption(const QString& caption) const { return at(slotByCaption(caption)); }

    // Calls `visit(window)` for each window open when the walk starts, slot 0
    // upward, skipping any closed on the way. A `visit` that returns bool ends
    // the walk by returning false.
    template <class Visit>
    void forEachOpen(Visit&& visit) const
    {
        const int count = slotCount();
        for (int slot = 0; slot < count; ++slot) {
            if (Window* window = at(slot); window && !call(visit, window))
                return;
        }
    }
    // The same for the open windows captioned `caption`.
    template <class Visit>
    void forEachWithCaption(const QString& caption, Visit&& visit) const
    {
        const auto it = openByCaption_.constFind(caption);
        if (it == openByCaption_.constEnd())
            return;
        const QList<int> matching = *it;
        for (int slot : matching) {
            if (Window* window = at(slot); window && !call(visit, window))
                return;
        }
    }

    // Closes every open window, slot 0 upward.
    void closeAll()
    {
        forEachOpen([](Window* window) { window->close(); });
    }

protected:
    // Puts `window` in a new slot at the end; the table lets it go when it closes.
    Window* add(Window* window)
    {
        const int slot = slotCount();
        slots_.push_back({window, window->caption()});
        index(slot);
        ++openCount_;
        QObject::connect(window, &Window::closed, window, [this, slot] { onClosed(slot); });
        if constexpr (requires { &Window::captionChanged; })
            QObject::connect(window, &Window::captionChanged, window, [this, slot] { onCaptionChanged(slot); });
        return window;
    }

private:
    struct Slot {
        QPointer<Window> window;
        QString caption;  // what the index holds it under
    };

    template <class Visit>
    static bool call(Visit& visit, Window* window)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, Window*>, bool>) {
            return visit(window);
        } else {
            visit(window);
            return true;
        }
    }

    // Open slots stay in ascending order under their caption, so the first is
    // the one a walk from slot 0 would find.
    void index(int slot)
    {
        QList<int>& open = openByCaption_[slots_[size_t(slot)].caption];
        open.insert(std::lower_bound(open.begin(), open.end(), slot), slot);
    }
    void unindex(int slot)
    {
        const auto it = openByCaption_.find(slots_[size_t(slot)].caption);
        if (it == openByCaption_.end())
            return;
        it->removeOne(slot);
        if (it->isEmpty())
            openByCaption_.erase(it);
    }

    void onCaptionChanged(int slot)
    {
        Slot& s = slots_[size_t(slot)];
        if (!s.window || s.window->caption() == s.caption)
            return;
        unindex(slot);
        s.caption = s.window->caption();
        index(slot);
    }

    void onClosed(int slot)
    {
        Window* window = slots_[size_t(slot)].window;
        if (!window)
            return;
        unindex(slot);
        slots_[size_t(slot)].window = nullptr;
        --openCount_;
        // The window may still be on the stack of its own close handler.
        window->deleteLater();
    }

    std::vector<Slot> slots_;
    QHash<QString, QList<int>> openByCaption_;  // caption -> open slots, ascending
    int openCount_ = 0;
};

}  // namespace quibra::conversations
