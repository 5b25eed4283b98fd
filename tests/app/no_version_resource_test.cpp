#include "app/file_version.h"
#include "app/version_line.h"

#include <gtest/gtest.h>

namespace {

// This program is linked without a version resource.
TEST(ProgramFileVersion, IsNoneWithoutAVersionResource) {
    EXPECT_FALSE(ProgramFileVersion().has_value());
    EXPECT_EQ(VersionLine(ProgramFileVersion()), "");
}

} // namespace
