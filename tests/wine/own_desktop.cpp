// Runs a test program in a Wine desktop of its own: own_desktop PROGRAM [ARG]...
// Windows that share a desktop share its one foreground window: when another test's window comes to the front,
// a test's window loses its keyboard focus, and with it an open list. In a desktop of its own, which the
// programs it starts inherit, a test keeps its focus whatever other tests show meanwhile.
// The desktop is a virtual one of the X screen's size, as Wine makes a desktop whose size its registry gives
// (HKCU\Software\Wine\Explorer\Desktops): its windows open inside one X window. On the X screen itself Wine
// would leave them to a window manager, which a bare Xvfb lacks, and wait two seconds for it each time a window
// is hidden (a message box closed, a program ended).
// The program's standard handles and exit status are passed on.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kDesktops[] = L"Software\\Wine\\Explorer\\Desktops";
constexpr wchar_t kScreenSize[] = L"1024x768";

// The command line after this program's own name, which the command line starts with, quoted or not.
const wchar_t* ArgumentsOf(const wchar_t* line) {
    if (*line == L'"') {
        do {
            ++line;
        } while (*line != L'\0' && *line != L'"');
        line += *line == L'"' ? 1 : 0;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') {
            ++line;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

// The desktop's size in the registry while the object lives.
class DesktopSize {
public:
    explicit DesktopSize(const std::wstring& desktop) : m_desktop(desktop) {
        const auto bytes = static_cast<DWORD>(sizeof kScreenSize);
        m_set = RegSetKeyValueW(HKEY_CURRENT_USER, kDesktops, m_desktop.c_str(), REG_SZ, kScreenSize, bytes) ==
                ERROR_SUCCESS;
    }
    ~DesktopSize() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktops, m_desktop.c_str()); }
    DesktopSize(const DesktopSize&) = delete;
    DesktopSize& operator=(const DesktopSize&) = delete;
    bool Set() const { return m_set; }

private:
    std::wstring m_desktop;
    bool m_set = false;
};

} // namespace

int main() {
    std::wstring line = ArgumentsOf(GetCommandLineW());
    if (line.empty()) {
        std::fputs("usage: own_desktop PROGRAM [ARG]...\n", stderr);
        return 2;
    }
    std::wstring desktop = L"Test" + std::to_wstring(GetCurrentProcessId());
    const DesktopSize size(desktop);
    if (!size.Set()) {
        std::fprintf(stderr, "own_desktop: cannot give the desktop its size: %lu\n", GetLastError());
        return 2;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop.data();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "own_desktop: the program did not start: %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
