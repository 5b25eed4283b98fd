#include "jobs/append_file.h"

#include "jobs/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct AppendFile::Handle {
    int fd;
    // The file could be opened for reading too, so that a torn last line can be seen.
    bool readable;
};

std::unique_ptr<AppendFile> AppendFile::Open(const std::string& path, std::string& error) {
    constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool readable = true;
    int fd = open(path.c_str(), O_RDWR | kFlags, 0666);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = open(path.c_str(), O_WRONLY | kFlags, 0666);
    }
    if (fd < 0) {
        error = SystemMessage(errno);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "not a regular file";
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(new AppendFile(std::make_unique<Handle>(Handle{fd, readable})));
}

AppendFile::AppendFile(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

AppendFile::~AppendFile() {
    close(m_handle->fd);
}

std::string AppendFile::Append(std::string_view line) {
    const int fd = m_handle->fd;
    std::string bytes(line);
    struct stat status {};
    char last = '\n';
    if (m_handle->readable && fstat(fd, &status) == 0 && status.st_size > 0 &&
        pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') {
        bytes.insert(bytes.begin(), '\n');
    }
    // One write puts the line at the end whole; a write cut short (the disk filled) leaves a torn line, which
    // readers skip, and the rest is tried so that the system says why.
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t written = write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return SystemMessage(written < 0 ? errno : EIO);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return fsync(fd) == 0 ? "" : SystemMessage(errno);
}
