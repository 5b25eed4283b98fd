#include "tests/support/case_name.h"
#include "wintext/wide_text.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Which way a case holds: text that is no character of its code page converts one way only, into U+FFFD
// (widened) or the code page's default character (narrowed).
enum class Way { Both, Widens, Narrows };

// One text and what it is on the other side, in a code page the case names (never CP_ACP, whose meaning the
// code page the test runs in decides).
struct ConversionCase {
    const char* name;
    Way way;
    unsigned codePage;
    std::string_view bytes;
    std::wstring_view wide;
    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

// The forms without a code page are the UTF-8 ones.
TEST_P(ConversionTest, ConvertsAsTheSystemDoes) {
    const ConversionCase& c = GetParam();
    const bool utf8 = c.codePage == CP_UTF8;
    if (c.way != Way::Narrows) {
        EXPECT_EQ(Widen(c.bytes, c.codePage), c.wide);
        if (utf8) {
            EXPECT_EQ(Widen(c.bytes), c.wide);
        }
    }
    if (c.way != Way::Widens) {
        EXPECT_EQ(Narrow(c.wide, c.codePage), c.bytes);
        if (utf8) {
            EXPECT_EQ(Narrow(c.wide), c.bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionTest,
    testing::Values(ConversionCase{"Empty", Way::Both, CP_UTF8, ""sv, L""sv},
                    ConversionCase{"Ascii", Way::Both, CP_UTF8, "COM3"sv, L"COM3"sv},
                    ConversionCase{"Japanese", Way::Both, CP_UTF8, "\xE3\x83\x88(COM3)"sv, L"\x30C8(COM3)"sv},
                    ConversionCase{"OutsideTheBasicPlane", Way::Both, CP_UTF8, "\xF0\x9D\x84\x9E"sv, L"\xD834\xDD1E"sv},
                    ConversionCase{"NulsAreKept", Way::Both, CP_UTF8, "a\0b\0"sv, L"a\0b\0"sv},
                    ConversionCase{"InvalidByte", Way::Widens, CP_UTF8, "a\xFFz"sv, L"a\xFFFDz"sv},
                    ConversionCase{"StrayContinuation", Way::Widens, CP_UTF8, "\x9Bz"sv, L"\xFFFDz"sv},
                    ConversionCase{"TruncatedAtTheEnd", Way::Widens, CP_UTF8, "ab\xE8\xA8"sv, L"ab\xFFFD"sv},
                    ConversionCase{"Overlong", Way::Widens, CP_UTF8, "\xC0\xAF"sv, L"\xFFFD\xFFFD"sv},
                    // No half of a pair comes through; Wine counts ED A0 as one bad sequence.
                    ConversionCase{"EncodedSurrogate", Way::Widens, CP_UTF8, "\xED\xA0\x80"sv, L"\xFFFD\xFFFD"sv},
                    ConversionCase{"UnpairedHighSurrogate", Way::Narrows, CP_UTF8, "a\xEF\xBF\xBDz"sv, L"a\xD800z"sv},
                    ConversionCase{"UnpairedLowSurrogateAtTheEnd", Way::Narrows, CP_UTF8, "a\xEF\xBF\xBD"sv,
                                   L"a\xDC00"sv},
                    ConversionCase{"ShiftJis", Way::Both, 932, "\x83\x67(COM3)"sv, L"\x30C8(COM3)"sv},
                    ConversionCase{"FullWidthDigitInShiftJis", Way::Both, 932, "\x82\x50"sv, L"\xFF11"sv},
                    ConversionCase{"ShiftJisLeadByteAtTheEnd", Way::Widens, 932, "a\x83"sv, L"a\x30FB"sv},
                    ConversionCase{"Western", Way::Both, 1252, "caf\xE9"sv, L"caf\xE9"sv},
                    ConversionCase{"FullWidthDigitIsNoAsciiOne", Way::Narrows, 1252, "?"sv, L"\xFF11"sv},
                    ConversionCase{"JapaneseInWestern", Way::Narrows, 1252, "?(COM3)"sv, L"\x30C8(COM3)"sv},
                    ConversionCase{"UnpairedSurrogateInWestern", Way::Narrows, 1252, "a?"sv, L"a\xD800"sv}),
    CaseName());

// CP_ACP is the code page the system runs in: each of the two the tests run in reads and writes it as its own.
TEST(AnsiCodePageTest, IsTheSystems) {
    const std::wstring_view text = L"caf\xE9 \x30C8"sv;
    const std::string narrow = Narrow(text, CP_ACP);
    switch (GetACP()) {
    case 1252:
        EXPECT_EQ(narrow, "caf\xE9 ?");
        EXPECT_EQ(Widen(narrow, CP_ACP), L"caf\xE9 ?");
        break;
    case 932:
        EXPECT_EQ(narrow, "caf? \x83\x67");
        EXPECT_EQ(Widen(narrow, CP_ACP), L"caf? \x30C8");
        break;
    default:
        FAIL() << "the tests run in code page 1252 or 932, not " << GetACP();
    }
}

struct NarrowingCase {
    const char* name;
    unsigned codePage;
    unsigned acp;
    Narrowing expected;
};

std::ostream& operator<<(std::ostream& out, const NarrowingCase& c) {
    return out << c.name;
}

class NarrowingForTest : public ::testing::TestWithParam<NarrowingCase> {};

// Windows refuses WC_NO_BEST_FIT_CHARS for UTF-8 (ERROR_INVALID_FLAGS), which Windows 10 and 11 offer as the
// ANSI code page too; Wine takes it, so only this choice can show it.
TEST_P(NarrowingForTest, ResolvesTheAnsiCodePageAndRefusesBestFitWhereWindowsAllowsIt) {
    const NarrowingCase& c = GetParam();
    const Narrowing narrowing = NarrowingFor(c.codePage, c.acp);
    EXPECT_EQ(narrowing.codePage, c.expected.codePage);
    EXPECT_EQ(narrowing.flags, c.expected.flags);
}

constexpr DWORD kNoBestFit = WC_NO_BEST_FIT_CHARS;

INSTANTIATE_TEST_SUITE_P(CodePages, NarrowingForTest,
                         ::testing::Values(NarrowingCase{"Utf8", CP_UTF8, 1252, {CP_UTF8, 0}},
                                           NarrowingCase{"Utf8ByNumberOnAJapaneseSystem", 65001, 932, {65001, 0}},
                                           NarrowingCase{"Cp932OnAUtf8System", 932, 65001, {932, kNoBestFit}},
                                           NarrowingCase{"Cp1252OnAUtf8System", 1252, 65001, {1252, kNoBestFit}},
                                           NarrowingCase{"AnsiOnAUtf8System", CP_ACP, 65001, {65001, 0}},
                                           NarrowingCase{"AnsiOnAJapaneseSystem", CP_ACP, 932, {932, kNoBestFit}},
                                           NarrowingCase{"AnsiOnAWesternSystem", CP_ACP, 1252, {1252, kNoBestFit}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
