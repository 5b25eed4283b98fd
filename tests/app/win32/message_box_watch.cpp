#include "tests/app/win32/message_box_watch.h"

namespace {

struct Search {
    HWND owner;
    HWND box;
};

// A message box is a top-level dialog (class #32770) owned by the window it was opened for.
BOOL CALLBACK FindBox(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && GetWindow(window, GW_OWNER) == search->owner &&
        IsWindowVisible(window)) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Whether the box shows an icon: a static item showing one.
bool HasIcon(HWND box) {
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
        Search search{m_owner, nullptr};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.box) {
            // The text item of a message box is 0xFFFF.
            const Box box{TextOf(search.box), TextOf(GetDlgItem(search.box, 0xFFFF)), HasIcon(search.box)};
            {
                const std::lock_guard lock(m_lock);
                m_boxes.push_back(box);
            }
            SendMessageW(search.box, WM_COMMAND, IDOK, 0);
            while (IsWindow(search.box)) {
                Sleep(5);
            }
        }
        Sleep(10);
    }
}
