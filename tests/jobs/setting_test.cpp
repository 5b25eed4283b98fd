// Settings as tq73ctl names them (jobs/setting.h): read from the command line, applied to the window's panels
// one at a time, and the codes the window has no button for.

#include "jobs/setting.h"
#include "tests/jobs/loaded_device.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Field = SettingField;

// The text is split at its first "=" only: "b.parity=E=" keeps "E=" as the value, and "b.xoff="
// gives an empty value.
TEST(Settings, AreReadFromPortNameAndValue) {
    std::string error;
    EXPECT_EQ(ParseSetting("a.rate=38400", error), (Setting{DevicePort::A, Field::Rate, "38400"}));
    EXPECT_EQ(ParseSetting("b.xoff=", error), (Setting{DevicePort::B, Field::Xoff, ""}));
    EXPECT_EQ(ParseSetting("b.parity=E=", error), (Setting{DevicePort::B, Field::Parity, "E="}));
    // Each refusal, whether of an unknown port or field, upper case, a missing part or a line
    // break, must show the form "a.rate=38400".
    for (const char* bad : {"c.rate=9600", "a.speed=9600", "a.rate", "rate=9600", "a=9600", "", "ab.rate=1", "=5", "=",
                            "a.=1", ".rate=1", "A.rate=1", "a.rate\n=1"}) {
        EXPECT_EQ(ParseSetting(bad, error), std::nullopt) << bad;
        EXPECT_NE(error.find("a.rate=38400"), std::string::npos) << "the refusal shows how it is written";
    }
}

TEST(Settings, ChangeOnlyWhatTheyNameAndTakeOnlyTheDevicesCodes) {
    // Device codes become panel indices; port B's parity "X" has no button and becomes -1.
    std::array<PanelInput, 2> panels = InputFromDevice(kLinesWithoutButtons, kFlowCharacters);
    EXPECT_EQ(panels[1].dataBits, 1);
    EXPECT_EQ(panels[1].parity, -1) << "X has no button";
    std::string error;
    EXPECT_TRUE(ApplySetting(panels, {DevicePort::B, Field::Parity, "E"}, error));
    EXPECT_TRUE(ApplySetting(panels, {DevicePort::A, Field::Xon, "a"}, error));
    // Parity indices follow N, O, E: E gives 2 here, and port A's N is 0.
    EXPECT_EQ(panels[1].parity, 2);
    EXPECT_EQ(panels[0].xonText, "a") << "texts go to the window's checks as typed";
    EXPECT_EQ(panels[0].rateText, "9600");

    // A refused value leaves the panel as it was, and the error lists the accepted letters;
    // lower-case e is refused.
    EXPECT_FALSE(ApplySetting(panels, {DevicePort::A, Field::Parity, "e"}, error));
    EXPECT_EQ(error, "a.parity takes N, O or E, not 'e'");
    EXPECT_EQ(panels[0].parity, 0);
}

TEST(Settings, ACodeWithoutButtonMustBeNamedToBeWrittenOver) {
    const std::array<PanelInput, 2> panels = InputFromDevice(kLinesWithoutButtons, kFlowCharacters);
    // A setting whose code has no button is listed unless a setting names the same port and field;
    // a.parity does not cover b.parity.
    EXPECT_EQ(UnshowableSettings(panels, {}), (std::vector<std::string>{"b.parity", "b.flow"}));
    EXPECT_EQ(UnshowableSettings(panels, {{DevicePort::B, Field::Flow, "N"}}), std::vector<std::string>{"b.parity"});
    EXPECT_EQ(UnshowableSettings(panels, {{DevicePort::A, Field::Parity, "N"}}).size(), 2u)
        << "port A's is another setting";
}

} // namespace
