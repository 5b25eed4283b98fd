/*
 * Helpers for Win32 tests: they widen UTF-8, read a window's text and class, find a shown dialog
 * owned by a window, and dismiss it. FindMessageBox walks the top-level windows through
 * EnumWindows and NoteBox, which share a BoxSearch. CloseMessageBox reads the caption and the
 * static item, posts IDOK, then waits until the window is destroyed.
 */
#include "tests/wine/windows_win.h"

std::wstring Wide(std::string_view utf8) {
    // This first call, made without a buffer, returns the needed count; it is 0 for empty or
    // failed input, which gives an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::wstring TextOf(HWND window) {
    // One extra unit holds the NUL that WM_GETTEXT writes; the resize then drops it, because the
    // reply counts the copied characters without the NUL.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    // Longer names are cut to 31 characters; "#32770" fits.
    GetClassNameW(window, name, 32);
    return name;
}

namespace {

struct BoxSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK NoteBox(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
        search->found = window;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindMessageBox(HWND owner) {
    BoxSearch search{owner, nullptr};
    EnumWindows(NoteBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

MessageBoxSeen CloseMessageBox(HWND box) {
    MessageBoxSeen seen{TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))};
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    while (IsWindow(box)) {
        // Polls every 5 ms until the window has been destroyed.
        Sleep(5);
    }
    return seen;
}
