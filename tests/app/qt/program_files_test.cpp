/*
 * Tests ProgramName, which reduces a program's path to its file name without the extension, and
 * ApplicationName, which names the running test program.
 */
#include "app/qt/program_name.h"
#include "tests/app/qt/qt_print.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct PathCase {
    const char* program;
    const char* name;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.program; }
};

class ProgramFiles : public ::testing::TestWithParam<PathCase> {};

TEST_P(ProgramFiles, NameDropsTheExtension) {
    EXPECT_EQ(ProgramName(QString::fromUtf8(GetParam().program)), QString::fromUtf8(GetParam().name));
}

// Dots in folder names such as tools.d are ignored, a name with no dot is kept whole, and names
// outside ASCII pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramFiles,
                         ::testing::Values(PathCase{"/usr/bin/TQ-73set", "TQ-73set"},
                                           PathCase{"/opt/tq73/TQ-73set.exe", "TQ-73set"},
                                           PathCase{"/home/user/Renamed Tool.exe", "Renamed Tool"},
                                           // Only the last dot of the file's own name starts the extension.
                                           PathCase{"/opt/tools.d/settings.v2.bin", "settings.v2"},
                                           PathCase{"/opt/tools.d/TQ-73set", "TQ-73set"},
                                           PathCase{"/home/ユーザー/設定.exe", "設定"}));

// This test program is the window's program under another name.
TEST(ApplicationName, IsTheRunningProgramsFileName) {
    // The test program's file is named app_tests, so this shows the name follows the running file
    // and is not a fixed string.
    EXPECT_EQ(ApplicationName(), QStringLiteral("app_tests"));
}

} // namespace
