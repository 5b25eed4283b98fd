/*
 * Tests LoadDevice, which sends the commands of kLoad, hands each port's line settings and flow
 * characters to a LoadListener as they are read, and fills the identity only when the whole load
 * succeeds. Values turns each callback into one text line, so the order and the port letter can be
 * compared as plain strings. The failure rows come from the shared kLoadFailureCases, and each one
 * configures the simulator through its option words.
 */
#include "device/load_device.h"

#include "tests/link/simulated_device.h"

#include "tests/support/case_name.h"
#include "tests/support/commands_received.h"
#include "tests/support/exchanges.h"
#include "tests/support/load_failure_cases.h"
#include "tests/support/simulator_options.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// What a load handed on, a line per value, in the order it came.
struct Values {
    LoadListener Listener() {
        // The first callback receives a port's line settings, including the rate error; the second
        // receives its XON and XOFF characters.
        return {[this](DevicePort port, const LineSettings& s) {
                    seen.push_back(std::string(1, Letter(port)) + " line " + s.rate + "," + s.dataBits + "," +
                                   s.parity + "," + s.stopBits + "," + s.flow + "," + s.rateError);
                },
                [this](DevicePort port, const FlowCharacters& c) {
                    seen.push_back(std::string(1, Letter(port)) + " characters " + c.xon + "," + c.xoff);
                }};
    }
    Strings seen;
};

class Load : public SimulatedDevice {
protected:
    void SetUp() override {
        SimulatedDevice::SetUp();
        // Port B differs from port A, so that a mix-up of the ports shows.
        device.Receive("SBRTB,38400,7,E,2,H\rSXCHB,01,7F\r");
        device.ClearTranscript();
    }

    Strings Commands() const { return CommandsReceived(device.transcript()); }

    Values values;
    DeviceIdentity identity;
};

// Port A holds the simulator's defaults and port B the values set in SetUp.
const Strings kAllValues = {"A line 9600,8,N,1,N,0.00", "A characters 11,13", "B line 38400,7,E,2,H,0.00",
                            "B characters 01,7F"};

TEST_F(Load, ReadsBothPortsAndTheIdentity) {
    EXPECT_EQ(LoadDevice(link, values.Listener(), identity), kResultOk);
    EXPECT_EQ(Commands(), kLoad);
    EXPECT_EQ(values.seen, kAllValues);
    EXPECT_EQ(identity.firmwareText, "Firmware Version 1.23");
    EXPECT_EQ(identity.hardwareId, "TQ73-0001");
    EXPECT_TRUE(reporter.reports.empty());
}

class LoadFails : public Load, public testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFails, AtTheFirstFailureWithWhatCameBefore) {
    const LoadFailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Simulate(device, OptionWords(c.options)));
    EXPECT_EQ(LoadDevice(link, values.Listener(), identity), kResultFail);
    EXPECT_EQ(reporter.reports, std::vector<Report>{c.report});
    EXPECT_EQ(Commands(), First(kLoad, c.sent));
    // Values handed on before the failure stay with the listener; handedOn counts them.
    EXPECT_EQ(values.seen, First(kAllValues, c.handedOn));
    EXPECT_EQ(identity.firmwareText, "") << "the identity only comes with a whole load";
}

INSTANTIATE_TEST_SUITE_P(EachWay, LoadFails, testing::ValuesIn(kLoadFailureCases), CaseName());

} // namespace
