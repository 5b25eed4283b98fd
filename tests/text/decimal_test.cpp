/*
 * Checks that ParseDecimal reads text the way atoi does. Leading whitespace and one sign are
 * accepted, digits are read up to the first non-digit, and text with no digits gives 0. Values
 * beyond the int32 range clamp to its ends.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
    std::string_view text;
    std::int32_t value;
    friend void PrintTo(const DecimalCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ParseDecimalTest : public testing::TestWithParam<DecimalCase> {};

// "- 5" gives 0 because the space after the sign ends the number before any digit. "2147483648",
// one past the maximum, gives 2147483647, and "0009" gives 9.
TEST_P(ParseDecimalTest, ReadsLikeAtoiButClamps) {
    EXPECT_EQ(ParseDecimal(GetParam().text), GetParam().value);
}

// The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int, so
// -2147483648 would not be an int literal.
INSTANTIATE_TEST_SUITE_P(Texts, ParseDecimalTest,
                         testing::Values(DecimalCase{"123", 123}, DecimalCase{"", 0}, DecimalCase{"abc", 0},
                                         DecimalCase{" \t\n42", 42}, DecimalCase{"+7", 7}, DecimalCase{"-5", -5},
                                         DecimalCase{"12ab", 12}, DecimalCase{"- 5", 0}, DecimalCase{"0009", 9},
                                         DecimalCase{"2147483647", 2147483647}, DecimalCase{"2147483648", 2147483647},
                                         DecimalCase{"99999999999999999999999", 2147483647},
                                         DecimalCase{"-2147483648", -2147483647 - 1},
                                         DecimalCase{"-99999999999999999999", -2147483647 - 1}));

} // namespace
