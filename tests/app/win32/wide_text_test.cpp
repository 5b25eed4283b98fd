/*
 * Checks NarrowingFor, which maps a requested code page and the system's ANSI code page to the
 * code page and WideCharToMultiByte flags used, over seven pairs. In the expected results, CP_ACP
 * resolves to the ANSI code page, and WC_NO_BEST_FIT_CHARS is set for every resolved page other
 * than UTF-8.
 */
#include "app/win32/wide_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct NarrowingCase {
    const char* name;
    unsigned codePage;
    unsigned acp;
    Narrowing expected;
};

// Prints only the case's name, so a failure names the case instead of its bytes.
std::ostream& operator<<(std::ostream& out, const NarrowingCase& c) {
    return out << c.name;
}

class NarrowingForTest : public ::testing::TestWithParam<NarrowingCase> {};

// Windows refuses WC_NO_BEST_FIT_CHARS for UTF-8 (ERROR_INVALID_FLAGS), which Windows 10 and 11 offer as the
// ANSI code page too; Wine takes it, so only this choice can show it.
TEST_P(NarrowingForTest, ResolvesTheAnsiCodePageAndRefusesBestFitWhereWindowsAllowsIt) {
    const NarrowingCase& c = GetParam();
    // The ANSI code page is passed in rather than read from the system, so UTF-8 and Japanese
    // systems can both be tried on one machine.
    const Narrowing narrowing = NarrowingFor(c.codePage, c.acp);
    EXPECT_EQ(narrowing.codePage, c.expected.codePage);
    EXPECT_EQ(narrowing.flags, c.expected.flags);
}

constexpr DWORD kNoBestFit = WC_NO_BEST_FIT_CHARS;

// The last argument names each instance after its case, for example
// CodePages/NarrowingForTest.ResolvesTheAnsiCodePageAndRefusesBestFitWhereWindowsAllowsIt/Utf8.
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
