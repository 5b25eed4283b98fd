#include "cli/output_win.h"
#include "cli/output.h"
#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

namespace {

// A pipe may take fewer bytes than offered; what is left goes after it.
void WriteBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
            return;
        }
        bytes.remove_prefix(written);
    }
}

void WriteToConsole(HANDLE handle, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

} // namespace

std::string Utf8(std::wstring_view text) {
    return Narrow(text);
}

std::string WithCrLf(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    return lines;
}

// Straight to the system's handle, past the C runtime, whose text mode would add a CR of its own and whose
// console output would read the bytes in the console's code page. Nothing else writes through the stream.
void WriteText(std::FILE* stream, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string lines = WithCrLf(text);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteToConsole(handle, Widen(lines));
    } else {
        WriteBytes(handle, lines);
    }
}
