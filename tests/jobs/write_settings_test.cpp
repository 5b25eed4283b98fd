// What a write compares: values, not texts.

#include "jobs/write_settings.h"
#include "tests/jobs/loaded_device.h"

#include <gtest/gtest.h>

namespace {

using enum SettingField;

// Values are compared, not texts: " 009600" equals 9600, "7f" equals 7F and "11" equals 11, so
// these drop out.
TEST(Differences, AreValuesThatChangeInTheWindowsOrderPortAFirst) {
    const std::vector<Setting> named = {{DevicePort::B, Parity, "O"},     {DevicePort::A, Xon, "11"},
                                        {DevicePort::A, Rate, " 009600"}, {DevicePort::B, Xoff, "7f"},
                                        {DevicePort::A, Stop, "2"},       {DevicePort::B, Rate, "19200"}};
    // The result runs port A first, then in the window's order: port B's rate comes before its
    // parity, whatever order they were named in.
    const std::vector<Difference> expected = {
        {DevicePort::A, Stop, "1", "2"}, {DevicePort::B, Rate, "38400", "19200"}, {DevicePort::B, Parity, "E", "O"}};
    EXPECT_EQ(Differences(LoadedDevice(), named), expected);
    // The name, two spaces, then the old and new values joined by "->".
    EXPECT_EQ(DifferenceLine(expected[1]), "b.rate  38400 -> 19200");
    EXPECT_TRUE(Differences(LoadedDevice(), {}).empty());
}

} // namespace
