#pragma once

// What the Windows tests read of windows, their own or another program's, and the texts they compare with.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

// A UTF-8 text as Windows shows it.
std::wstring Wide(std::string_view utf8);

// A window's text, also of another program's dialog item (which GetWindowText does not read).
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

// A message box that `owner` has open: a shown top-level dialog (#32770) owned by it; none when there is none.
HWND FindMessageBox(HWND owner);

struct MessageBoxSeen {
    std::wstring caption;
    std::wstring text;
    friend bool operator==(const MessageBoxSeen&, const MessageBoxSeen&) = default;
};

// What the box shows (its text is its item 0xFFFF); then it is closed with OK, and gone when this returns.
MessageBoxSeen CloseMessageBox(HWND box);
