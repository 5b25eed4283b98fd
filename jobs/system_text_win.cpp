#include "jobs/system_text.h"

#include "text/showable_text.h"
#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Character by character, so that a byte the code page has no character for is shown as itself rather than
// as whatever the system puts in its place.
std::string DeviceText(std::string_view bytes) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) {
        return ShowableText(bytes);
    }
    std::string shown;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[pos])) && pos + 1 < bytes.size();
        const int length = lead ? 2 : 1;
        wchar_t wide[2];
        const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + pos, length, wide, 2);
        if (count <= 0) {
            shown += EscapedByte(static_cast<unsigned char>(bytes[pos]));
            ++pos;
            continue;
        }
        shown += ShowableText(Narrow(std::wstring_view(wide, static_cast<std::size_t>(count))));
        pos += static_cast<std::size_t>(length);
    }
    return shown;
}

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
