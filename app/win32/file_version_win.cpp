#include "app/file_version.h"

#include <windows.h>

#include <string>
#include <vector>

std::optional<FileVersion> ProgramFileVersion() {
    // The longest path Windows has, so that one call gives the whole name.
    constexpr DWORD kLongestPath = 32768;
    std::wstring path(kLongestPath, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
    if (length == 0 || length == kLongestPath) {
        return std::nullopt;
    }
    path.resize(length);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
        return std::nullopt;
    }
    // A version resource without its translation table is taken for none, whatever its numbers say.
    void* translation = nullptr;
    UINT translationSize = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translation, &translationSize)) {
        return std::nullopt;
    }
    void* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueW(info.data(), L"\\", &fixed, &fixedSize) || fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    return FileVersion{HIWORD(numbers->dwFileVersionMS), LOWORD(numbers->dwFileVersionMS),
                       HIWORD(numbers->dwFileVersionLS), LOWORD(numbers->dwFileVersionLS)};
}
