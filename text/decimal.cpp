/*
 * Parses a leading decimal integer the way atoi does, adding up in 64 bits and clamping the result
 * to the int32 range.
 */
#include "text/decimal.h"

#include <algorithm>
#include <limits>

namespace {

bool IsCSpace(char c) {
    // Space and \t \n \v \f \r, the same set as C isspace in the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::int32_t ParseDecimal(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsCSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // One past the largest magnitude is enough to know the value is clamped.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // Capping at limit on each digit keeps magnitude*10+9 well within 64 bits, however long
        // the run of digits is.
        magnitude = std::min(magnitude * 10 + (text[pos] - '0'), limit);
    }
    // A negative value may reach -2147483648 itself, while a positive one stops at 2147483647:
    // "-99999999999" gives -2147483648 and "99999999999" gives 2147483647.
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, limit - 1);
    return static_cast<std::int32_t>(value);
}
