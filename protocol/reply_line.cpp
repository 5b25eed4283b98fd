#include "protocol/reply_line.h"

ReplyStatus ReadReplyStatus(std::string_view line) {
    if (line.starts_with("OK")) {
        return {true, line.substr(2), 0};
    }
    // Two ASCII digits give their decimal value: 10 * '0' + '0' is 528. A line of one character reads the
    // terminator after it as its second, as the buffer holds it.
    const auto at = [&](std::size_t i) { return i < line.size() ? static_cast<signed char>(line[i]) : 0; };
    return {false, {}, 10 * at(0) + at(1) - 528};
}
