#include "cli/output.h"
#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

namespace {

// A pipe may take fewer bytes than offered, and a console fewer characters; what is left goes after them.
template <typename Char, typename Write> void WriteAll(HANDLE handle, std::basic_string_view<Char> text, Write write) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!write(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
            NoteOutputFailed();
            return;
        }
        text.remove_prefix(written);
    }
}

// The text with each LF turned into CR LF: the line ends of Windows text, in a console, a pipe or a file.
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

} // namespace

// Straight to the system's handle, past the C runtime, whose text mode would add a CR of its own and whose
// console output would read the bytes in the console's code page. Nothing else writes through the stream.
void WriteText(std::FILE* stream, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE) {
        NoteOutputFailed();
        return;
    }
    const std::string lines = WithCrLf(text);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteAll(handle, std::wstring_view(Widen(lines)), WriteConsoleW);
    } else {
        WriteAll(handle, std::string_view(lines), WriteFile);
    }
}
