/*
 * Starts a program, finds its main window and works that window's controls from outside the
 * process. The constructor launches the program and polls every 50 ms for its visible main window.
 * Every later call reaches a control through Item, which looks it up by id on that window. Calls
 * that can open message boxes (Click, PressKey) go through CloseBoxes, which closes each box as it
 * appears and returns what each one said. The destructor closes the window, or kills the process
 * if it does not end in time, and releases both process handles.
 */
#include "tests/e2e/win32/window_driver.h"

#include <atomic>
#include <dbt.h>
#include <thread>

namespace {

// Passed to EnumWindows through its LPARAM; found stays null until a match is seen.
struct Search {
    DWORD processId;
    HWND found;
};

// Matches only a visible top-level window of the started process that has both the expected title
// and the expected class, so other windows of the same process are skipped. Returning FALSE stops
// the enumeration at the first match.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && IsWindowVisible(window) && TextOf(window) == L"TQ-73set" &&
        ClassOf(window) == L"#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Unlike Search, this collects every match rather than stopping at the first.
struct ClassSearch {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

// Always returns TRUE so that the enumeration visits all top-level windows and every visible
// window of the class is collected.
BOOL CALLBACK FindWindowsOfClass(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<ClassSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && IsWindowVisible(window) && ClassOf(window) == search->className) {
        search->found.push_back(window);
    }
    return TRUE;
}

// A combo box's edit part, or the item itself.
HWND EditOf(HWND item) {
    // A combo box with an edit part has an Edit child; a plain edit control has none, so the
    // control itself receives the keys.
    HWND edit = FindWindowExW(item, nullptr, L"Edit", nullptr);
    return edit ? edit : item;
}

} // namespace

WindowDriver::WindowDriver(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The quoted path becomes the child's command line, so a path with spaces such as "Renamed
    // Tool.exe" stays one argument. It is held in a string because CreateProcessW may write into
    // that buffer.
    std::wstring line = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_process)) {
        // On failure m_process stays zeroed and m_window stays null. Window() then reports no
        // window, and the destructor does nothing.
        return;
    }
    // Up to 400 tries 50 ms apart, about 20 seconds, for the window to be shown.
    for (int attempt = 0; attempt < 400 && !m_window; ++attempt) {
        Search search{m_process.dwProcessId, nullptr};
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        m_window = search.found;
        if (!m_window) {
            Sleep(50);
        }
    }
}

WindowDriver::~WindowDriver() {
    // A zero handle means the process never started, so there is nothing to close or wait for.
    if (!m_process.hProcess) {
        return;
    }
    if (m_window) {
        PostMessageW(m_window, WM_CLOSE, 0, 0);
    }
    // Gives the program 10 seconds to end by itself, then terminates it with status 1 and waits up
    // to 5 seconds more. Its handles are closed only after that.
    if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

std::wstring WindowDriver::Text(int id) const {
    return TextOf(Item(id));
}

bool WindowDriver::Checked(int id) const {
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int WindowDriver::Count(int id) const {
    return static_cast<int>(SendMessageW(Item(id), CB_GETCOUNT, 0, 0));
}

int WindowDriver::Selection(int id) const {
    return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
}

std::wstring WindowDriver::ListItem(int id, int index) const {
    // The buffer holds at most 511 characters plus the terminator. When the index has no item,
    // CB_ERR yields an empty string.
    wchar_t text[512] = {};
    const LRESULT length =
        SendMessageW(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return length == CB_ERR ? std::wstring() : std::wstring(text, static_cast<std::size_t>(length));
}

bool WindowDriver::ListOpen(int id) const {
    return SendMessageW(Item(id), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

template <typename Busy> std::vector<MessageBoxSeen> WindowDriver::CloseBoxes(Busy busy, DWORD quiet) {
    std::vector<MessageBoxSeen> boxes;
    // idleSince is reset whenever the caller is busy or a box is closed. The loop therefore ends
    // only after `quiet` milliseconds with neither happening. With quiet set to 0 it ends as soon
    // as busy turns false.
    DWORD idleSince = GetTickCount();
    // Unsigned subtraction of tick counts stays correct when GetTickCount wraps around.
    while (busy(boxes.size()) || GetTickCount() - idleSince < quiet) {
        if (busy(boxes.size())) {
            idleSince = GetTickCount();
        }
        // Each box is closed before the next poll, so a handler that opens several boxes one after
        // another gets each one closed in turn.
        if (HWND box = FindMessageBox(m_window)) {
            boxes.push_back(CloseMessageBox(box));
            idleSince = GetTickCount();
        }
        // Polls every 10 ms.
        Sleep(10);
    }
    return boxes;
}

// The click is sent from a thread of its own: sent, BM_CLICK returns only once the handler it starts has
// returned, and that waits for every box it opens to be closed, which this thread does meanwhile.
std::vector<MessageBoxSeen> WindowDriver::Click(int id) {
    // Set to false by the clicker thread only after SendMessageW returns, so boxes keep being
    // closed for as long as the click's handler runs.
    std::atomic<bool> clicking = true;
    std::thread clicker([&] {
        SendMessageW(Item(id), BM_CLICK, 0, 0);
        clicking = false;
    });
    std::vector<MessageBoxSeen> boxes = CloseBoxes([&](std::size_t) { return clicking.load(); }, 0);
    // Joined only after CloseBoxes returns, by which time `clicking` is false and the thread has
    // finished its last statement.
    clicker.join();
    return boxes;
}

// Moving the focus closes an open list, so an item that has it keeps it.
void WindowDriver::Focus(int id) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Reads the focus of the program's GUI thread, because focus belongs to each thread and cannot
    // be read from this process directly.
    GetGUIThreadInfo(GetWindowThreadProcessId(m_window, nullptr), &info);
    // The focus may sit on a combo box's edit child, which counts as the combo already having it.
    if (info.hwndFocus != Item(id) && !IsChild(Item(id), info.hwndFocus)) {
        // With lParam TRUE, WM_NEXTDLGCTL takes wParam as the window to focus, as a dialog does
        // when tabbing to it.
        SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    }
}

void WindowDriver::Type(int id, const std::wstring& text) {
    Focus(id);
    HWND edit = EditOf(Item(id));
    // Selects all text and clears it, so the characters that follow replace the old content rather
    // than being added to it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    for (const wchar_t c : text) {
        // lParam 1 is a repeat count of one for each character.
        SendMessageW(edit, WM_CHAR, c, 1);
    }
}

void WindowDriver::SetText(int id, const std::wstring& text) {
    SendMessageW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Keys are posted, as the keyboard does, so that they pass through the program's message loop like real ones.
// Nothing tells when the program has taken a posted message: a box it opens is waited for, and after the last
// one the program has a while to open another.
std::vector<MessageBoxSeen> WindowDriver::PressKey(int id, WPARAM key, std::size_t expectedBoxes) {
    Focus(id);
    HWND target = EditOf(Item(id));
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 of a key-up's lParam mark the key as previously down and being released.
    PostMessageW(target, WM_KEYUP, key, 1u | (3u << 30));
    const DWORD start = GetTickCount();
    // Busy until `expectedBoxes` boxes have been closed or 20 seconds have passed. After that the
    // loop still waits 700 ms of quiet. With no boxes expected, this is simply a 700 ms wait that
    // closes any box that appears.
    return CloseBoxes([&](std::size_t seen) { return seen < expectedBoxes && GetTickCount() - start < 20000; }, 700);
}

void WindowDriver::DeviceChange(WPARAM event, const std::wstring& port) {
    // The vector is zero-filled and the header already counts one name character. For a name such
    // as "COM11" the five characters are copied and the name stays terminated.
    std::vector<BYTE> buffer(sizeof(DEV_BROADCAST_PORT_W) + port.size() * sizeof(wchar_t));
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_PORT_W*>(buffer.data());
    broadcast->dbcp_size = static_cast<DWORD>(buffer.size());
    broadcast->dbcp_devicetype = DBT_DEVTYP_PORT;
    port.copy(broadcast->dbcp_name, port.size());
    DeviceChange(event, reinterpret_cast<LPARAM>(broadcast));
}

std::optional<DWORD_PTR> WindowDriver::DeviceChange(WPARAM event, LPARAM lParam) {
    DWORD_PTR answer = 0;
    // Gives up after 10 seconds, or sooner if the program is hung. Either way the result is
    // nullopt rather than an answer.
    if (!SendMessageTimeoutW(m_window, WM_DEVICECHANGE, event, lParam, SMTO_ABORTIFHUNG, 10000, &answer)) {
        return std::nullopt;
    }
    return answer;
}

void WindowDriver::ShowList(int id, bool show) {
    Focus(id);
    SendMessageW(Item(id), CB_SHOWDROPDOWN, show, 0);
}

std::vector<HWND> WindowDriver::WaitForWindows(const wchar_t* className, DWORD milliseconds) const {
    const DWORD start = GetTickCount();
    for (;;) {
        ClassSearch search{m_process.dwProcessId, className, {}};
        EnumWindows(FindWindowsOfClass, reinterpret_cast<LPARAM>(&search));
        // With 0 milliseconds, this searches exactly once.
        if (!search.found.empty() || GetTickCount() - start >= milliseconds) {
            return search.found;
        }
        Sleep(50);
    }
}

bool WindowDriver::Ended(DWORD milliseconds, DWORD& status) {
    // With 0 milliseconds this only checks and does not wait; status is written only when the
    // process has ended.
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0) {
        return false;
    }
    GetExitCodeProcess(m_process.hProcess, &status);
    return true;
}
