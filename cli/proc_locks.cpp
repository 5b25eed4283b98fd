/*
 * Reads one line of /proc/locks: it splits the line into words, rejects short lines and waiting
 * requests, then parses the pid and the file's device:inode field into a FileLock.
 */
#include "cli/proc_locks.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t start = line.find_first_not_of(" \t\n");
        if (start == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(start);
        // find_first_of gives npos for the last word; min turns that into the rest of the line.
        const std::size_t end = std::min(line.find_first_of(" \t\n"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// The whole word as a number, or nothing.
template <typename Number> std::optional<Number> NumberOf(std::string_view word, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, base);
    // A partly numeric word such as "12x" is refused, not cut short to 12; an empty word fails
    // too.
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::optional<FileLock> ParseLockLine(std::string_view line) {
    // "1:", the type (FLOCK, POSIX, OFDLCK, LEASE), ADVISORY or MANDATORY, READ or WRITE, the pid, the file.
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 6 || !words[0].ends_with(':') || words[1] == "->") {
        return std::nullopt;
    }
    const std::string_view file = words[5];
    const std::size_t first = file.find(':');
    // For "00:19:5", first is 2 and second 5; without a first colon second stays npos, so one test
    // catches both.
    const std::size_t second = first == std::string_view::npos ? first : file.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto pid = NumberOf<long>(words[4]);
    // Major "00" and minor "19" read as hexadecimal give 0 and 25; the inode "5" reads in decimal.
    const auto major = NumberOf<unsigned>(file.substr(0, first), 16);
    const auto minor = NumberOf<unsigned>(file.substr(first + 1, second - first - 1), 16);
    const auto inode = NumberOf<unsigned long long>(file.substr(second + 1));
    if (!pid || !major || !minor || !inode) {
        return std::nullopt;
    }
    return FileLock{*pid, *major, *minor, *inode};
}
