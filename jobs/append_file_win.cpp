/*
 * Windows form of AppendFile: Open takes append and read access shared with other programs,
 * creating the file when absent, and refuses any handle that is no disk file. Append reads the
 * file's last byte at its end and puts an LF before the line when that byte is not one, writes
 * until every byte is taken, then flushes. The Handle owns the file handle, which the destructor
 * closes.
 */
#include "jobs/append_file.h"

#include "jobs/system_text.h"
#include "wintext/wide_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct AppendFile::Handle {
    HANDLE file;
};

std::unique_ptr<AppendFile> AppendFile::Open(const std::string& path, std::string& error) {
    // Append access alone makes every write go to the end of the file, whoever else appends to it.
    const HANDLE file =
        CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = SystemMessage(static_cast<int>(GetLastError()));
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error = "not a regular file";
        CloseHandle(file);
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(new AppendFile(std::make_unique<Handle>(Handle{file})));
}

AppendFile::AppendFile(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

AppendFile::~AppendFile() {
    CloseHandle(m_handle->file);
}

std::string AppendFile::Append(std::string_view line) {
    const HANDLE file = m_handle->file;
    std::string bytes(line);
    LARGE_INTEGER size{};
    // The last byte sits at size − 1; an empty file, or a size that cannot be read, gets no LF
    // first.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        OVERLAPPED at{};
        // The 64-bit offset is split in two halves: a size of 5 reads at Offset 4, OffsetHigh 0; a
        // size of 2^32 + 1 reads at Offset 0, OffsetHigh 1.
        at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
        char last = '\n';
        DWORD read = 0;
        // A read that fails or returns no byte leaves the line as given.
        if (ReadFile(file, &last, 1, &read, &at) && read == 1 && last != '\n') {
            bytes.insert(bytes.begin(), '\n');
        }
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        DWORD written = 0;
        // A write taking zero bytes ends the loop with the system's last reason, rather than
        // trying the same bytes forever.
        if (!WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) {
            return SystemMessage(static_cast<int>(GetLastError()));
        }
        rest.remove_prefix(written);
    }
    return FlushFileBuffers(file) ? "" : SystemMessage(static_cast<int>(GetLastError()));
}
