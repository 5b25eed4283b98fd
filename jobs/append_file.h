#pragma once

#include <memory>
#include <string>
#include <string_view>

// A regular file that takes whole lines at its end, each with one write and made durable (fsync;
// FlushFileBuffers on Windows) before Append returns, so that programs sharing the file never interleave their
// lines and a line that was appended survives a crash of the program or of the system.
class AppendFile {
public:
    // Opens `path` for appending, creating it, without waiting (a FIFO without a reader fails at once). None,
    // with the system's reason in `error`, when it cannot be opened or is no regular file (a directory, a FIFO,
    // a device).
    static std::unique_ptr<AppendFile> Open(const std::string& path, std::string& error);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Appends `line` (which ends in LF) on a line of its own: after an LF first when the file ends in the middle
    // of a line, as one left torn by a write cut short. Empty when it is durable, else the system's reason.
    std::string Append(std::string_view line);

private:
    struct Handle;
    explicit AppendFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};
