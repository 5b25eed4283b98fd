/*
 * These tests send the commands PlanApply builds from two panels to the simulated device behind
 * the SimulatedDevice fixture. They check that the device accepts each command and then holds the
 * expected settings on ports A and B. The ports are read back into panels the way the window's
 * load does, and those panels must plan the same character commands again. A load reads both ports
 * at their defaults. A line command with an unselected group is refused by the device, which then
 * changes nothing.
 */
#include "tests/link/simulated_device.h"

#include "link/system_code_page.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"
#include "tests/support/case_name.h"
#include "text/messages.h"

namespace {

// These are two panels, each holding rate text, indices into the code lists, and XON/XOFF as hex
// text. With them go the settings each device port must then hold, where {} means the device's
// defaults.
struct ApplyCase {
    const char* name;
    PanelInput a;
    PanelInput b;
    tq73sim::PortSettings deviceA;
    tq73sim::PortSettings deviceB;
    friend void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsOverTheWire : public SimulatedDevice, public testing::WithParamInterface<ApplyCase> {};

// Reads a panel back the way the window's load does.
PanelInput ReadBack(std::string_view line, std::string_view characters) {
    // If either reply fails to parse, the failure is recorded and an empty panel is returned. The
    // test then goes on and fails on the comparisons rather than dereferencing an empty optional.
    const auto settings = ParseLineSettings(line, SystemCodePage());
    const auto chars = ParseFlowCharacters(characters, SystemCodePage());
    EXPECT_TRUE(settings && chars);
    if (!settings || !chars) {
        return {};
    }
    // CodeIndex maps the device's codes back to panel positions. In EveryCodeChanged, indices 1,
    // 2, 1, 1 stand for '7', 'E', '2', 'H'.
    return PanelInput{settings->rate,
                      CodeIndex(kDataBitsCodes, settings->dataBits),
                      CodeIndex(kParityCodes, settings->parity),
                      CodeIndex(kStopBitsCodes, settings->stopBits),
                      CodeIndex(kFlowCodes, settings->flow),
                      chars->xon,
                      chars->xoff};
}

TEST_P(SettingsOverTheWire, EveryBuiltCommandIsAcceptedAndReadsBackTheSame) {
    const ApplyCase& c = GetParam();
    const ApplyPlan plan = PlanApply({c.a, c.b});
    ASSERT_FALSE(plan.Refused()) << plan.refusal;

    const std::string lineA = Payload(plan.commands.line[0]);
    const std::string lineB = Payload(plan.commands.line[1]);
    // A character command is answered with an empty payload.
    EXPECT_EQ(Payload(plan.commands.characters[0]), "");
    EXPECT_EQ(Payload(plan.commands.characters[1]), "");
    // No message shown means no command failed.
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(device.settings(tq73sim::Port::A), c.deviceA);
    EXPECT_EQ(device.settings(tq73sim::Port::B), c.deviceB);

    // The reply to a line command carries the rate error in field 6, as the read command does.
    const std::string readA = Payload(LineSettingsQuery(DevicePort::A));
    // Both lines are checked before the dereference below.
    ASSERT_TRUE(ParseLineSettings(lineA, SystemCodePage()) && ParseLineSettings(lineB, SystemCodePage()));
    EXPECT_EQ(ParseLineSettings(lineA, SystemCodePage())->rateError,
              ParseLineSettings(readA, SystemCodePage())->rateError);

    const PanelInput backA = ReadBack(readA, Payload(FlowCharactersQuery(DevicePort::A)));
    const PanelInput backB =
        ReadBack(Payload(LineSettingsQuery(DevicePort::B)), Payload(FlowCharactersQuery(DevicePort::B)));
    // What was read back plans exactly the same commands again.
    const ApplyPlan again = PlanApply({backA, backB});
    ASSERT_FALSE(again.Refused()) << again.refusal;
    // The character commands must be identical. The line side is spot-checked through data bits on
    // A and flow on B.
    EXPECT_EQ(again.commands.characters, plan.commands.characters);
    EXPECT_EQ(backA.dataBits, c.a.dataBits);
    EXPECT_EQ(backB.flow, c.b.flow);
}

// Limits shows rates 200 and 1000000, an empty XON taken as 0x00, and " 5 " trimmed to 0x05. It
// also shows that "a" gives 0x0A. PaddedRates shows that surrounding spaces and leading zeros are
// accepted, so "0019200" sets 19200.
INSTANTIATE_TEST_SUITE_P(
    Applies, SettingsOverTheWire,
    testing::Values(ApplyCase{"Defaults", {"9600", 0, 0, 0, 0, "11", "13"}, {"9600", 0, 0, 0, 0, "11", "13"}, {}, {}},
                    ApplyCase{"EveryCodeChanged",
                              {"38400", 1, 2, 1, 1, "a", "1f"},
                              {"115200", 0, 1, 0, 2, "00", "FF"},
                              {38400, '7', 'E', '2', 'H', 0x0A, 0x1F},
                              {115200, '8', 'O', '1', 'S', 0x00, 0xFF}},
                    ApplyCase{"Limits",
                              {"200", 1, 0, 1, 0, "", " 5 "},
                              {"1000000", 0, 0, 1, 0, "7f", "80"},
                              {200, '7', 'N', '2', 'N', 0x00, 0x05},
                              {1000000, '8', 'N', '2', 'N', 0x7F, 0x80}},
                    ApplyCase{"PaddedRates",
                              {" 9600 ", 0, 0, 0, 0, "11", "13"},
                              {"0019200", 0, 0, 0, 0, "11", "13"},
                              {},
                              {19200, '8', 'N', '1', 'N', 0x11, 0x13}}),
    CaseName());

TEST_F(SimulatedDevice, ALoadReadsBothPortsInOrder) {
    for (const DevicePort port : kDevicePorts) {
        const auto line = ParseLineSettings(Payload(LineSettingsQuery(port)), SystemCodePage());
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->rate, "9600");
        EXPECT_EQ(CodeIndex(kParityCodes, line->parity), 0);
        EXPECT_EQ(line->rateError, "0.00");
        const auto chars = ParseFlowCharacters(Payload(FlowCharactersQuery(port)), SystemCodePage());
        ASSERT_TRUE(chars.has_value());
        EXPECT_EQ(chars->xon, "11");
        EXPECT_EQ(chars->xoff, "13");
    }
    EXPECT_EQ(device.transcript().size(), 8u);
}

// Parity index -1 stands for no choice made. PlanApply does not refuse it, but the device does:
// the reporter gets one message carrying the device's code, and port A keeps its defaults.
TEST_F(SimulatedDevice, ACommandWithAnUncheckedGroupIsRefusedByTheDeviceAndChangesNothing) {
    const ApplyPlan plan =
        PlanApply({PanelInput{"38400", 0, -1, 0, 0, "11", "13"}, PanelInput{"9600", 0, 0, 0, 0, "11", "13"}});
    ASSERT_FALSE(plan.Refused());
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, plan.commands.line[0]), kResultFail);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].find("code: "), std::string::npos);
    EXPECT_EQ(device.settings(tq73sim::Port::A), tq73sim::PortSettings{});
}

} // namespace
