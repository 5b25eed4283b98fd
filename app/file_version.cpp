/*
 * Splits a dotted version into up to four 16-bit numbers. For example, "1.2" gives {1, 2, 0, 0}.
 */
#include "app/file_version.h"

#include <array>
#include <charconv>

std::optional<FileVersion> ParseFileVersion(std::string_view text) {
    std::array<std::uint16_t, 4> words{};
    std::size_t count = 0;
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    for (;;) {
        // A fifth number fails here, so "1.2.3.4.5" is refused.
        if (count == words.size()) {
            return std::nullopt;
        }
        // from_chars takes neither signs nor blanks, and refuses a number too large for a word.
        const auto [stop, error] = std::from_chars(next, end, words[count]);
        // Empty text, an empty part or a trailing dot such as "1.2." fails here, because
        // from_chars finds no digits.
        if (error != std::errc()) {
            return std::nullopt;
        }
        ++count;
        if (stop == end) {
            break;
        }
        // Any character other than a dot after a number, as in "1-2", is refused.
        if (*stop != '.') {
            return std::nullopt;
        }
        next = stop + 1;
    }
    return FileVersion{words[0], words[1], words[2], words[3]};
}
