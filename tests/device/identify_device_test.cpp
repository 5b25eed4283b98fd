/*
 * Tests IdentifyDevice, which sends GINF and splits the "OK" reply into model, hardware id and
 * firmware field. A reply counts as supported only when the model is exactly "TQ-73" and a third
 * field is present; the firmware field becomes display text, so "250" gives "Firmware Version
 * 2.50". A refused reply still fills the model and hardware id so that the device can be named.
 * The parameterised cases script a single raw reply over a pseudo-terminal, while the fixture
 * tests use the full simulator with its faults.
 */
#include "device/load_device.h"

#include "tests/link/simulated_device.h"
#include "tests/support/case_name.h"
#include "tests/support/exchanges.h"
#include "tests/support/pty_pair.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

struct IdentifyCase {
    const char* name;
    std::string device;
    // Fields expected after the call, whatever the result; an empty `reports` means success is
    // expected.
    DeviceIdentity identity;
    std::vector<Report> reports;
    friend void PrintTo(const IdentifyCase& c, std::ostream* os) { *os << c.name; }
};

class IdentifyReplies : public testing::TestWithParam<IdentifyCase> {};

TEST_P(IdentifyReplies, AcceptOnlyATq73WithAFirmwareField) {
    const IdentifyCase& c = GetParam();
    PtyPair pty;
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    std::string command;
    DeviceIdentity identity;
    {
        // The answering thread is joined at the end of this block, so `command` is fully written
        // before it is checked below.
        const std::jthread answer = AnswerNextCommand(pty, c.device, &command);
        EXPECT_EQ(IdentifyDevice(link, identity), c.reports.empty() ? kResultOk : kResultFail);
    }
    // Commands go out ending in CR.
    EXPECT_EQ(command, "GINF\r");
    EXPECT_EQ(identity.firmwareText, c.identity.firmwareText);
    EXPECT_EQ(identity.hardwareId, c.identity.hardwareId);
    EXPECT_EQ(identity.model, c.identity.model) << "what answered is said whatever it was";
    EXPECT_EQ(reporter.reports, c.reports);
    // LastFailure holds the last report and stays nullopt on success.
    EXPECT_EQ(link.LastFailure(), c.reports.empty() ? std::nullopt : std::optional<Report>(c.reports.back()));
}

// The model check is case-sensitive, so "tq-73" is refused; a bare error code such as "07\r" gives
// DeviceError(7) and leaves all three fields empty.
INSTANTIATE_TEST_SUITE_P(
    Replies, IdentifyReplies,
    testing::Values(
        IdentifyCase{"Supported", "OKTQ-73,anything,250\r", {"Firmware Version 2.50", "anything", "TQ-73"}, {}},
        IdentifyCase{"OtherModel", "OKtq-73,anything,250\r", {"", "anything", "tq-73"}, {kUnsupportedReport}},
        IdentifyCase{"TooFewFields", "OKTQ-73,anything\r", {"", "anything", "TQ-73"}, {kUnsupportedReport}},
        IdentifyCase{"DeviceError", "07\r", {"", "", ""}, {DeviceError(7)}}),
    CaseName());

TEST_F(SimulatedDevice, IdentifiesTheTq73ByItsFirmwareAndHardwareId) {
    DeviceIdentity identity;
    EXPECT_EQ(IdentifyDevice(link, identity), kResultOk);
    EXPECT_EQ(identity.firmwareText, "Firmware Version 1.23");
    EXPECT_EQ(identity.hardwareId, "TQ73-0001");
    // The simulator's default identity: model, hardware id, and firmware "123", shown as 1.23.
    EXPECT_EQ(device.transcript(),
              (tq73sim::Transcript{tq73sim::Received("GINF"), tq73sim::Sent("OKTQ-73,TQ73-0001,123\r")}));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(SimulatedDevice, RefusesAnotherModelAndAnIdentificationWithoutFirmwareField) {
    DeviceIdentity identity;
    device.SetIdentity({.model = "TQ-74"});
    EXPECT_EQ(IdentifyDevice(link, identity), kResultFail);
    // The identity is reset to its default so that only the short reply causes the second refusal.
    device.SetIdentity({});
    device.SetFaults({.shortReplies = {"GINF"}});
    EXPECT_EQ(IdentifyDevice(link, identity), kResultFail);
    EXPECT_EQ(reporter.reports, (std::vector<Report>{kUnsupportedReport, kUnsupportedReport}));
}

TEST_F(SimulatedDevice, ASilentDeviceIsReportedOnceAsNothingReceived) {
    device.SetFaults({.silent = true});
    DeviceIdentity identity;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IdentifyDevice(link, identity), kResultFail);
    // The failure comes only after the link has waited, at least 450 ms here, and it is reported
    // as a single "nothing received" message.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{msg::kNothingReceived});
}

} // namespace
