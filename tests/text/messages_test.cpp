/*
 * Checks that msg::FormatText puts a value into a format text byte for byte. The value is inserted
 * without being read as a format itself, NUL bytes included. Conversions other than the one that
 * is filled are left as written.
 */
#include "tests/support/case_name.h"
#include "text/messages.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct FormatCase {
    const char* name;
    std::string format;
    std::string value;
    std::string text;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatTextCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextCases, FillInTheValueByteForByte) {
    const FormatCase& c = GetParam();
    // "%d %s" with "x" gives "%d x", so only %s is filled, and "50%" keeps its lone trailing
    // percent sign.
    EXPECT_EQ(msg::FormatText(c.format, c.value), c.text);
}

// The s suffix on the NulInValue strings builds a std::string from the whole literal, so the NUL
// byte and the 2 after it stay in both the value and the expected text.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatTextCases,
    testing::Values(FormatCase{"RateFigure", msg::kRateFigure, "0.16", "bps (0.16 %)"},
                    FormatCase{"EmptyValue", msg::kRateFigure, "", "bps ( %)"},
                    // A device's field is shown as it came, even past a NUL or with a conversion of its own.
                    FormatCase{"NulInValue", msg::kRateFigure, "1\0002"s, "bps (1\0002 %)"s},
                    FormatCase{"ConversionInValueStays", msg::kRateFigure, "%s%%", "bps (%s%% %)"},
                    FormatCase{"LonePercentAtTheEnd", "50%", "x", "50%"},
                    FormatCase{"OtherConversionsStay", "%d %s", "x", "%d x"}),
    CaseName());

} // namespace
