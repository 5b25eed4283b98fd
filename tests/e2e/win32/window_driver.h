#pragma once

// Works the real TQ-73set.exe from another process, as a user would, by control id: the way the Windows tests
// drive the window end to end.

#include "tests/wine/windows_win.h"

#include <optional>
#include <string>
#include <vector>

class WindowDriver {
public:
    // Starts `program` and waits until its window is shown.
    explicit WindowDriver(const std::wstring& program);
    // Closes the window as its close box does and waits for the program to end.
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    HWND Window() const { return m_window; }
    HWND Item(int id) const { return GetDlgItem(m_window, id); }

    std::wstring Text(int id) const;
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const;
    int Count(int id) const;
    int Selection(int id) const;
    std::wstring ListItem(int id, int index) const;
    bool ListOpen(int id) const;

    // Clicks a button and returns the message boxes the click opened, each closed with OK as it appeared.
    std::vector<MessageBoxSeen> Click(int id);
    // Types into a field (an edit, or a combo box's edit part), replacing what it held, key by key.
    void Type(int id, const std::wstring& text);
    // Puts a text into a field whole, as a load does.
    void SetText(int id, const std::wstring& text);
    // Gives `id` the focus, as Tab does, and presses `key` there; returns the message boxes it opened, waiting
    // for at least `expectedBoxes` of them.
    std::vector<MessageBoxSeen> PressKey(int id, WPARAM key, std::size_t expectedBoxes = 0);
    // What Windows broadcasts to top-level windows when the port `port` (COM11) arrives or is removed.
    void DeviceChange(WPARAM event, const std::wstring& port);
    // A device change as sent, whatever `lParam` holds: the window's answer, none when it gave none.
    std::optional<DWORD_PTR> DeviceChange(WPARAM event, LPARAM lParam);
    // Opens or closes a combo box's list.
    void ShowList(int id, bool show);

    // The program's shown top-level windows of the class `className`, once there are some or `milliseconds` have
    // passed.
    std::vector<HWND> WaitForWindows(const wchar_t* className, DWORD milliseconds) const;

    // The program's exit status once it ended within `milliseconds`.
    bool Ended(DWORD milliseconds, DWORD& status);

private:
    // Boxes that open while `busy(boxes seen so far)` holds, or within `quiet` milliseconds after, each closed
    // with OK.
    template <typename Busy> std::vector<MessageBoxSeen> CloseBoxes(Busy busy, DWORD quiet);
    void Focus(int id);

    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};
