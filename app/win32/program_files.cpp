#include "app/win32/program_files.h"

#include <windows.h>

namespace {

std::size_t NameStart(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// The path without the extension of its last part, if it has one.
std::wstring WithoutExtension(const std::wstring& path) {
    const std::size_t dot = path.find_last_of(L'.');
    return dot == std::wstring::npos || dot < NameStart(path) ? path : path.substr(0, dot);
}

} // namespace

std::wstring ProgramPath() {
    // Paths may be longer than MAX_PATH; the buffer grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ApplicationName() {
    const std::wstring path = WithoutExtension(ProgramPath());
    return path.substr(NameStart(path));
}

std::wstring HelpFilePath() {
    return WithoutExtension(ProgramPath()) + L".chm";
}
