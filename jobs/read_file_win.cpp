/*
 * Reads up to `limit` bytes through a binary std::ifstream, with a fixed reason in place of the
 * system's.
 */
#include "jobs/read_file.h"

#include <fstream>

std::optional<std::string> ReadUpTo(const std::string& path, std::size_t limit, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::string text(limit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than `limit` sets eofbit along with failbit, which is no error; a file that
    // did not open sets no eofbit.
    if (!file && !file.eof()) {
        error = "it could not be opened or read";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}
