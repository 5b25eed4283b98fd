/*
 * Reads a file into a string of at most `limit` bytes through POSIX calls. The file is opened
 * non-blocking, then switched back to blocking reads. Open and read failures give errno's text
 * through SystemMessage.
 */
#include "jobs/read_file.h"

#include "jobs/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::optional<std::string> ReadUpTo(const std::string& path, std::size_t limit, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemMessage(errno);
        return std::nullopt;
    }
    // Read as usual from here: a writer may be on its way.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t count = read(fd, text.data() + got, limit - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = SystemMessage(errno);
            close(fd);
            return std::nullopt;
        }
        // Zero means end of file. With limit 100 and a 30-byte file, `got` stops at 30 and the
        // text is trimmed to it.
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    close(fd);
    text.resize(got);
    return text;
}
