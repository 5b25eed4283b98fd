/*
 * A thread started by the constructor polls every 10 ms for a message box of the owner. For each
 * box it notes whether an icon is shown, closes the box, and appends the box's caption and text
 * under the same mutex that Boxes copies under. The destructor sets the stop flag and joins, so
 * the thread ends within one polling round.
 */
#include "tests/app/win32/message_box_watch.h"

#include "tests/wine/windows_win.h"

namespace {

// Whether the box shows an icon: a static item showing one.
bool HasIcon(HWND box) {
    // Walks the box's child windows in order and takes the first one that is an SS_ICON static, is
    // visible and has an icon set.
    for (HWND item = GetWindow(box, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        if ((GetWindowLongW(item, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(item) &&
            SendMessageW(item, STM_GETICON, 0, 0)) {
            return true;
        }
    }
    return false;
}

} // namespace

MessageBoxWatch::MessageBoxWatch(HWND owner) : m_owner(owner) {
    m_thread = std::thread([this] { Watch(); });
}

MessageBoxWatch::~MessageBoxWatch() {
    m_stop = true;
    m_thread.join();
}

std::vector<MessageBoxWatch::Box> MessageBoxWatch::Boxes() const {
    const std::lock_guard lock(m_lock);
    return m_boxes;
}

void MessageBoxWatch::Watch() {
    while (!m_stop) {
        if (HWND box = FindMessageBox(m_owner)) {
            // The icon is read before the box is closed, while its child windows still exist.
            const bool icon = HasIcon(box);
            const MessageBoxSeen seen = CloseMessageBox(box);
            const std::lock_guard lock(m_lock);
            m_boxes.push_back({seen.caption, seen.text, icon});
        }
        // Between checks the thread sleeps, so an open box may wait up to about 10 ms before it is
        // closed.
        Sleep(10);
    }
}
