#include "app/win32/wide_text.h"

std::wstring Widen(std::string_view text, unsigned codePage) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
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
    if (text.empty()) {
        return {};
    }
    const Narrowing narrowing = NarrowingFor(codePage, GetACP());
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(narrowing.codePage, narrowing.flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(narrowing.codePage, narrowing.flags, text.data(), size, narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
