/*
 * Reads the running program file's version resource into four numbers, or nothing when the path,
 * the resource, its translation table or its fixed part is missing.
 */
#include "app/file_version.h"

#include "app/win32/program_files.h"

#include <windows.h>

#include <vector>

std::optional<FileVersion> ProgramFileVersion() {
    const std::wstring path = ProgramPath();
    if (path.empty()) {
        return std::nullopt;
    }

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // GetFileVersionInfoSizeW gives 0 when the file has no version resource or cannot be read.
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
    // dwFileVersionMS 0x00010002 gives major 1 and minor 2; dwFileVersionLS splits the same way
    // into build and revision.
    return FileVersion{HIWORD(numbers->dwFileVersionMS), LOWORD(numbers->dwFileVersionMS),
                       HIWORD(numbers->dwFileVersionLS), LOWORD(numbers->dwFileVersionLS)};
}
