/*
 * Tests ApplyToDevice against the simulated device: the rate command of each port goes out first,
 * then the character command of each port, and empty commands are skipped. Each accepted command
 * adds to `applied.accepted`. The rate-error figures are expected only when the whole apply
 * succeeds. The Apply fixture reads the commands back from the simulator's transcript, so every
 * check compares what actually reached the device. ApplyFails injects one fault per row and checks
 * the report, how many commands were accepted and how many were sent before the apply stopped.
 */
#include "device/apply_to_device.h"

#include "tests/link/simulated_device.h"

#include "tests/support/case_name.h"
#include "tests/support/commands_received.h"
#include "tests/support/exchanges.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The first pair holds the rate commands of ports A and B and the second pair their character
// commands; kSent is the wire order the tests expect, with both rate commands ahead of either
// character command.
const ApplyCommands kCommands = {{"SBRTA,1000000,8,N,1,N", "SBRTB,300,7,E,2,H"}, {"SXCHA,11,13", "SXCHB,01,7F"}};
const Strings kSent = {"SBRTA,1000000,8,N,1,N", "SBRTB,300,7,E,2,H", "SXCHA,11,13", "SXCHB,01,7F"};

class Apply : public SimulatedDevice {
protected:
    Strings Commands() const { return CommandsReceived(device.transcript()); }

    AppliedSettings applied;
};

TEST_F(Apply, SendsTheFourCommandsInOrderAndGivesTheDevicesFigures) {
    EXPECT_EQ(ApplyToDevice(link, kCommands, applied), kResultOk);
    EXPECT_EQ(Commands(), kSent);
    EXPECT_EQ(applied.accepted, 4);
    // Index 0 is port A and index 1 is port B; these are the figures the simulator gives back for
    // 1000000 bps and 300 bps.
    EXPECT_EQ(applied.rateErrors, (std::array<std::string, 2>{"-7.84", "0.00"}));
    // Checks that the device kept the setting, not only that it acknowledged it.
    EXPECT_EQ(device.settings(tq73sim::Port::B).rate, 300);
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(Apply, SendsOnlyTheCommandsGivenInTheSameOrder) {
    // An empty string skips that command; port A's rate error stays empty because no SBRTA was
    // sent.
    const ApplyCommands some = {{"", "SBRTB,300,7,E,2,H"}, {"SXCHA,01,02", ""}};
    EXPECT_EQ(ApplyToDevice(link, some, applied), kResultOk);
    EXPECT_EQ(Commands(), (Strings{"SBRTB,300,7,E,2,H", "SXCHA,01,02"}));
    EXPECT_EQ(applied.accepted, 2);
    EXPECT_EQ(applied.rateErrors, (std::array<std::string, 2>{"", "0.00"}));

    // Clearing the transcript keeps the second call apart; an empty command set sends nothing,
    // still succeeds and sets accepted back to 0.
    device.ClearTranscript();
    EXPECT_EQ(ApplyToDevice(link, {}, applied), kResultOk);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(applied.accepted, 0);
}

struct ApplyFailure {
    const char* name;
    tq73sim::Faults faults;
    Report report;
    // Commands the device accepted before the failing one.
    int accepted;
    // How many of kSent reached the device; the command that failed counts as sent but not as
    // accepted, as in ErrorOnSbrtb (sent 2, accepted 1).
    std::size_t sent;
    friend void PrintTo(const ApplyFailure& c, std::ostream* os) { *os << c.name; }
};

class ApplyFails : public Apply, public testing::WithParamInterface<ApplyFailure> {};

TEST_P(ApplyFails, StopsThereAndSaysHowFarItGot) {
    const ApplyFailure& c = GetParam();
    device.SetFaults(c.faults);
    EXPECT_EQ(ApplyToDevice(link, kCommands, applied), kResultFail);
    EXPECT_EQ(reporter.reports, std::vector<Report>{c.report});
    EXPECT_EQ(applied.accepted, c.accepted);
    EXPECT_EQ(Commands(), First(kSent, c.sent));
    // Whatever the figures held before, a failed apply leaves both empty.
    EXPECT_EQ(applied.rateErrors, (std::array<std::string, 2>{})) << "no figures without a whole apply";
}

// A silent device fails on the first command with nothing accepted; ShortSbrtb still fails with
// kUnsupportedReport even though all four were accepted.
INSTANTIATE_TEST_SUITE_P(EachCommand, ApplyFails,
                         testing::Values(ApplyFailure{"ErrorOnSbrta", {.errors = {{"SBRTA", 3}}}, DeviceError(3), 0, 1},
                                         ApplyFailure{"ErrorOnSbrtb", {.errors = {{"SBRTB", 9}}}, DeviceError(9), 1, 2},
                                         ApplyFailure{"ErrorOnSxcha", {.errors = {{"SXCHA", 8}}}, DeviceError(8), 2, 3},
                                         ApplyFailure{"ErrorOnSxchb", {.errors = {{"SXCHB", 2}}}, DeviceError(2), 3, 4},
                                         ApplyFailure{"Silent", {.silent = true}, kTimedOutReport, 0, 1},
                                         // Found only once all four went out: the device took them all.
                                         ApplyFailure{
                                             "ShortSbrtb", {.shortReplies = {"SBRTB"}}, kUnsupportedReport, 4, 4}),
                         CaseName());

} // namespace
