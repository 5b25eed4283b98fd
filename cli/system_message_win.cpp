#include "cli/output.h"

#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// In the user's language, as the system's own tools show it. The system's texts end with CR LF, which the
// reporter's own line end replaces.
std::string SystemMessage(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring_view text(buffer, buffer != nullptr ? length : 0);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    std::string message = Narrow(text);
    LocalFree(buffer);
    return message;
}
