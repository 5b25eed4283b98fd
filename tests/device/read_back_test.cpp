/*
 * Tests ReadBackApplied, which sends a get command for each non-empty set command and stores what
 * it parses in ReadBack's optional per-port lines and characters. ApplyAndReadBack applies the
 * commands first, then clears the transcript, so Commands shows only the read-back.
 */
#include "device/read_back.h"

#include "device/apply_to_device.h"
#include "tests/link/simulated_device.h"
#include "text/messages.h"

#include "tests/support/commands_received.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class ReadBackTest : public SimulatedDevice {
protected:
    // Applies `commands` and reads back what they set, recording only the read-back's commands.
    Result ApplyAndReadBack(const ApplyCommands& commands) {
        AppliedSettings applied;
        EXPECT_EQ(ApplyToDevice(link, commands, applied), kResultOk);
        device.ClearTranscript();
        return ReadBackApplied(link, commands, readBack);
    }

    Strings Commands() const { return CommandsReceived(device.transcript()); }

    ReadBack readBack;
};

TEST_F(ReadBackTest, AsksForWhatWasWrittenAndNothingElse) {
    EXPECT_EQ(ApplyAndReadBack({{"", "SBRTB,300,7,E,2,H"}, {"SXCHA,01,02", ""}}), kResultOk);
    // Reading follows the apply's grouping: rates first, then characters, with port A before port
    // B in each group.
    EXPECT_EQ(Commands(), (Strings{"GBRTB", "GXCHA"}));
    // Nothing was set on port A's line, so it is not asked for and stays empty.
    EXPECT_FALSE(readBack.lines[0]);
    ASSERT_TRUE(readBack.lines[1]);
    EXPECT_EQ(readBack.lines[1]->rate, "300");
    EXPECT_EQ(readBack.lines[1]->parity, "E");
    ASSERT_TRUE(readBack.characters[0]);
    EXPECT_EQ(readBack.characters[0]->xon, "01");
    EXPECT_FALSE(readBack.characters[1]);
}

TEST_F(ReadBackTest, ShowsASettingTheDeviceAcknowledgedButDidNotKeep) {
    // The "ignored" fault acknowledges SBRTA but keeps the old parity, so the read-back shows N
    // rather than the E that was sent.
    device.SetFaults({.ignored = {"SBRTA"}});
    EXPECT_EQ(ApplyAndReadBack({{"SBRTA,9600,8,E,1,N", ""}, {"", ""}}), kResultOk);
    ASSERT_TRUE(readBack.lines[0]);
    EXPECT_EQ(readBack.lines[0]->parity, "N");
}

TEST_F(ReadBackTest, StopsAtAFailureKeepingWhatWasRead) {
    // GXCHA fails with code 5; GBRTA's line stays read, and GXCHB is never asked for.
    device.SetFaults({.errors = {{"GXCHA", 5}}});
    EXPECT_EQ(ApplyAndReadBack({{"SBRTA,9600,8,N,1,N", ""}, {"SXCHA,11,13", "SXCHB,11,13"}}), kResultFail);
    EXPECT_EQ(Commands(), (Strings{"GBRTA", "GXCHA"}));
    EXPECT_TRUE(readBack.lines[0]);
    EXPECT_FALSE(readBack.characters[0]);
    // A failure report carries its kind, the device code and the formatted message.
    EXPECT_EQ(link.LastFailure(), (Report{Report::Kind::ExchangeFailed, 5, msg::Format(msg::kExchangeFailed, 5)}));
}

TEST_F(ReadBackTest, AReplyWithoutItsFieldsIsAnUnsupportedDevice) {
    // GBRTA answers without its fields, so the line stays empty and the link records an
    // unsupported device.
    device.SetFaults({.shortReplies = {"GBRTA"}});
    EXPECT_EQ(ApplyAndReadBack({{"SBRTA,9600,8,N,1,N", ""}, {"", ""}}), kResultFail);
    EXPECT_FALSE(readBack.lines[0]);
    ASSERT_TRUE(link.LastFailure());
    EXPECT_EQ(link.LastFailure()->kind, Report::Kind::UnsupportedDevice);
}

} // namespace
