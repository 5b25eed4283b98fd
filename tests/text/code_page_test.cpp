/*
 * Checks that FindInCodePage reports a needle only where it begins on a character boundary of the
 * given code page, so a match that begins on the second byte of a double-byte character does not
 * count. It returns npos when there is no such match, and an optional fourth argument gives the
 * offset to search from.
 */
#include "tests/support/case_name.h"
#include "text/code_page.h"

#include <gtest/gtest.h>

namespace {

constexpr auto npos = std::string_view::npos;

struct FindCase {
    const char* name;
    std::string_view text;
    std::string_view needle;
    CodePage codePage;
    // The expected offset, or npos when no match starts at a character boundary.
    std::size_t found;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class FindInCodePageTest : public testing::TestWithParam<FindCase> {};

// In "\x83USB USB" under Cp932, byte 0 takes the 'U' at 1 as its second byte, so scanning goes on
// at 2, 3 and 4 and matches at 5; under SingleByteOrUtf8 the same text matches at 1. \xFD is a
// single byte in Cp932 but a lead byte in DoubleByte, where \xA1 also leads and \x80 and \xFF
// stand alone. The search also finds nothing when the needle runs past the end or when the text
// ends on a lead byte.
TEST_P(FindInCodePageTest, MatchesOnlyAtCharacterStarts) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindInCodePage(c.text, c.needle, c.codePage), c.found);
}

// In "\x83USB" the 'U' is the second byte of a Shift-JIS character, so the first real match is later.
INSTANTIATE_TEST_SUITE_P(Texts, FindInCodePageTest,
                         testing::Values(FindCase{"Plain", "USB Serial", "USB", CodePage::SingleByteOrUtf8, 0},
                                         FindCase{"Absent", "usb serial", "USB", CodePage::SingleByteOrUtf8, npos},
                                         FindCase{"Utf8IgnoresLeadBytes", "\x83USB", "USB", CodePage::SingleByteOrUtf8,
                                                  1},
                                         FindCase{"Cp932SkipsSecondByte", "\x83USB", "USB", CodePage::Cp932, npos},
                                         FindCase{"Cp932LaterMatch", "\x83USB USB", "USB", CodePage::Cp932, 5},
                                         FindCase{"Cp932NeedlePastEnd", "ab(CO", "(COM", CodePage::Cp932, npos},
                                         FindCase{"Cp932LeadByteAtEnd", "ab\x81", ")", CodePage::Cp932, npos},
                                         FindCase{"Cp932FdIsSingleByte", "\xFDUSB", "USB", CodePage::Cp932, 1},
                                         FindCase{"DoubleByteFdLeads", "\xFDUSB", "USB", CodePage::DoubleByte, npos},
                                         FindCase{"DoubleByteA1Leads", "\xA1USB", "USB", CodePage::DoubleByte, npos},
                                         FindCase{"DoubleByte80IsSingle", "\x80USB", "USB", CodePage::DoubleByte, 1},
                                         FindCase{"DoubleByteFfIsSingle", "\xFFUSB", "USB", CodePage::DoubleByte, 1}),
                         CaseName());

TEST(FindInCodePage, StartsAtTheGivenPosition) {
    // From offset 2 the next comma is at 3; from 4 only "c" is left, so there is none.
    EXPECT_EQ(FindInCodePage("a,b,c", ",", CodePage::Cp932, 2), 3u);
    EXPECT_EQ(FindInCodePage("a,b,c", ",", CodePage::SingleByteOrUtf8, 4), npos);
}

} // namespace
