#pragma once

#include <string>
#include <windows.h>

// HTML Help, the help viewer every Windows has, reached through hhctrl.ocx, which is loaded from the system
// folder only when help is first asked for: the program needs nothing beside it, and a program that never
// shows help never loads it.
class HelpViewer {
public:
    HelpViewer() = default;
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the topic mapped to `context` in the help file `file` (a .chm) in a window owned by `owner`. False
    // when the file is not there, the viewer cannot be loaded, or it opened no window (a file it cannot read,
    // or without that topic).
    bool ShowContext(HWND owner, const std::wstring& file, DWORD context);
    // Closes every help window the program opened: they must not outlive the window that owns them.
    void CloseAll();

private:
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);
    HtmlHelpFunction m_htmlHelp = nullptr;
};
