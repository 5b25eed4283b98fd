#include "link/system_code_page.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The tests run in code page 1252 and in 932; each must be searched as the system reads it.
TEST(SystemCodePage, FollowsTheAnsiCodePage) {
    switch (GetACP()) {
    case 932:
        EXPECT_EQ(SystemCodePage(), CodePage::Cp932);
        break;
    case 1252:
        EXPECT_EQ(SystemCodePage(), CodePage::SingleByteOrUtf8);
        break;
    default:
        FAIL() << "ANSI code page " << GetACP() << ": the tests run in 1252 and 932";
    }
}

// The lead bytes each code page is searched with are the system's own, for every ANSI code page it may take.
TEST(SystemCodePage, LeadBytesAreTheSystems) {
    const std::pair<UINT, CodePage> pages[] = {{1252, CodePage::SingleByteOrUtf8},
                                               {932, CodePage::Cp932},
                                               {936, CodePage::DoubleByte},
                                               {949, CodePage::DoubleByte},
                                               {950, CodePage::DoubleByte}};
    for (const auto& [number, codePage] : pages) {
        for (int byte = 0; byte < 256; ++byte) {
            const char text[] = {static_cast<char>(byte), 'x'};
            EXPECT_EQ(CharLength(std::string_view(text, 2), 0, codePage) == 2,
                      IsDBCSLeadByteEx(number, static_cast<BYTE>(byte)) != FALSE)
                << "code page " << number << ", byte " << byte;
        }
    }
}

} // namespace
