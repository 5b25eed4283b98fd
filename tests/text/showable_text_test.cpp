/*
 * Checks that ShowableText keeps printable UTF-8 text, including Japanese and four-byte
 * characters, and writes everything else as \xHH escapes. This covers control characters, DEL, and
 * the bytes of sequences that are not valid UTF-8.
 */
#include "tests/support/case_name.h"
#include "text/showable_text.h"

#include <gtest/gtest.h>

namespace {

struct ShowCase {
    const char* name;
    std::string_view text;
    std::string_view shown;
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
};

class ShowableTextTest : public testing::TestWithParam<ShowCase> {};

// A valid sequence that encodes a control character is escaped as one code point, as in C1Csi,
// where two bytes become the single \x9B. An invalid sequence is escaped byte by byte, while the
// ASCII bytes among invalid ones stay as they are, as "e" and "X" do in ShiftJis.
TEST_P(ShowableTextTest, KeepsPrintableTextAndEscapesTheRest) {
    EXPECT_EQ(ShowableText(GetParam().text), GetParam().shown);
}

using namespace std::string_view_literals;

// Truncated, Overlong, Surrogate and PastUnicode are each escaped byte by byte, while FourBytes, a
// valid four-byte sequence, is kept. The Nul case uses the sv suffix so that the view holds the
// NUL; a view made from a plain literal would end at it.
INSTANTIATE_TEST_SUITE_P(Texts, ShowableTextTest,
                         testing::Values(ShowCase{"Plain", "TQ73-0001, 9600 bps", "TQ73-0001, 9600 bps"},
                                         ShowCase{"Japanese", "設定しました。", "設定しました。"},
                                         ShowCase{"Escape", "\x1B[2J", "\\x1B[2J"},
                                         ShowCase{"Newline", "a\nb\r", "a\\x0Ab\\x0D"},
                                         ShowCase{"Nul", "a\0b"sv, "a\\x00b"}, ShowCase{"Del", "\x7F", "\\x7F"},
                                         ShowCase{"C1Csi",
                                                  "\xC2\x9B"
                                                  "31m",
                                                  "\\x9B31m"},
                                         ShowCase{"NoBreakSpaceIsPrintable", "\xC2\xA0", "\xC2\xA0"},
                                         ShowCase{"StrayContinuation",
                                                  "\x9B"
                                                  "1m",
                                                  "\\x9B1m"},
                                         ShowCase{"ShiftJis", "\x83\x65\x83\x58", "\\x83e\\x83X"},
                                         ShowCase{"Truncated", "ab\xE8\xA8", "ab\\xE8\\xA8"},
                                         ShowCase{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                                         ShowCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                                         ShowCase{"PastUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                                         ShowCase{"FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}),
                         CaseName());

} // namespace
