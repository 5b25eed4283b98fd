#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <climits>

namespace {

// The system counts in int; a longer text would turn negative, which it reads as "up to the first NUL".
bool FitsInt(std::size_t length) {
    return length <= static_cast<std::size_t>(INT_MAX);
}

} // namespace

std::wstring Widen(std::string_view text, unsigned codePage) {
    if (text.empty() || !FitsInt(text.size())) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring Widen(std::string_view utf8) {
    return Widen(utf8, CP_UTF8);
}

// The flags depend on the code page CP_ACP stands for: Windows 10 and 11 can make it UTF-8, for which
// WC_NO_BEST_FIT_CHARS is refused (ERROR_INVALID_FLAGS) and nothing converts.
Narrowing NarrowingFor(unsigned codePage, unsigned acp) {
    const unsigned resolved = codePage == CP_ACP ? acp : codePage;
    // UTF-8 takes every character; elsewhere best fit would turn a full-width digit into an ASCII one, which a
    // check of the value would then accept.
    return {resolved, resolved == CP_UTF8 ? 0 : static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)};
}

std::string Narrow(std::wstring_view text, unsigned codePage) {
    if (text.empty() || !FitsInt(text.size())) {
        return {};
    }
    const Narrowing narrowing = NarrowingFor(codePage, GetACP());
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(narrowing.codePage, narrowing.flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(narrowing.codePage, narrowing.flags, text.data(), size, narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::string Narrow(std::wstring_view utf16) {
    return Narrow(utf16, CP_UTF8);
}
