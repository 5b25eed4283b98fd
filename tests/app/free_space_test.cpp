/*
 * Checks that WidenIntoFreeSpace gives a label the width it needs. It grows the label rightwards
 * into free space on its own rows, moves it left when the right runs short, stops at controls
 * whose rows overlap it and at the area's right edge, and keeps the layout width when less is
 * needed. Each case gives the start rectangle, the needed width, the other controls, the area's
 * width and the expected rectangle.
 */
#include "app/free_space.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

struct WidenCase {
    const char* name;
    ItemRect control;
    int neededWidth;
    std::vector<ItemRect> others;
    int areaWidth;
    ItemRect expected;
    friend void PrintTo(const WidenCase& c, std::ostream* os) { *os << c.name; }
};

class WidenIntoFreeSpaceTest : public ::testing::TestWithParam<WidenCase> {};

TEST_P(WidenIntoFreeSpaceTest, GivesRoomWithoutCoveringOthers) {
    const WidenCase& c = GetParam();
    const ItemRect widened = WidenIntoFreeSpace(c.control, c.neededWidth, c.others, c.areaWidth);
    EXPECT_EQ(widened, c.expected);
    for (const ItemRect& other : c.others) {
        // Only controls the unwidened label was clear of are checked, so a case may start from an
        // overlap without failing here.
        if (!other.Intersects(c.control)) {
            EXPECT_FALSE(widened.Intersects(other)) << "covers " << other.x << "," << other.y;
        }
    }
}

// A label at x 50 on the row y 100..112 (height 13), with a field at x 140 on the same row.
const ItemRect kLabel{50, 100, 60, 13};
const ItemRect kFieldRight{140, 98, 40, 20};

// Right of the label, the row is free up to the field at x 140, which is 90 from x 50; needing 95
// moves the label 5 left, to x 45. A control ending at x 40 on the left leaves 100 between x 40
// and 140, so needing 120 gives 100. The last case's control begins on row 112, the label's last
// row, so it stops the label at x 120, and 100 then needs x 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidenIntoFreeSpaceTest,
    ::testing::Values(
        WidenCase{"fits", kLabel, 60, {kFieldRight}, 400, kLabel},
        WidenCase{"narrower than its layout keeps the layout", kLabel, 20, {kFieldRight}, 400, kLabel},
        WidenCase{"extends right into free space", kLabel, 70, {kFieldRight}, 400, ItemRect{50, 100, 70, 13}},
        WidenCase{"reaches up to the next control", kLabel, 90, {kFieldRight}, 400, ItemRect{50, 100, 90, 13}},
        WidenCase{"moves left when the right is too short", kLabel, 95, {kFieldRight}, 400, ItemRect{45, 100, 95, 13}},
        WidenCase{"stops at a control on the left",
                  kLabel,
                  120,
                  {kFieldRight, ItemRect{0, 105, 40, 20}},
                  400,
                  ItemRect{40, 100, 100, 13}},
        WidenCase{"stops at the area's right edge", kLabel, 90, {}, 130, ItemRect{40, 100, 90, 13}},
        WidenCase{"ignores controls above and below",
                  kLabel,
                  200,
                  {ItemRect{60, 80, 300, 20}, ItemRect{60, 113, 300, 20}},
                  400,
                  ItemRect{50, 100, 200, 13}},
        WidenCase{"a control sharing one pixel row blocks",
                  kLabel,
                  100,
                  {ItemRect{120, 112, 30, 10}},
                  400,
                  ItemRect{20, 100, 100, 13}}),
    CaseName());

} // namespace
