#include "tests/link/simulated_device.h"

#include "text/messages.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tq73sim::Received;
using tq73sim::Sent;

std::string ExchangeFailed(int code) {
    return msg::Format(msg::kExchangeFailed, code);
}

TEST_F(SimulatedDevice, ASlowReplyIsReadWhole) {
    device.SetFaults({.byteDelay = 15ms});
    EXPECT_EQ(Payload("GXCHB"), "B,11,13");
}

TEST_F(SimulatedDevice, TheDevicesErrorNumberIsShown) {
    device.SetFaults({.errors = {{"GBRTB", 7}}});
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GBRTB"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(7)});
}

TEST_F(SimulatedDevice, AnOverlongReplyFailsWithoutSpoilingTheNextExchange) {
    device.SetFaults({.longReply = true});
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GBRTA"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(exchange_code::kReplyTooLong)});
    device.SetFaults({});
    EXPECT_EQ(Payload("GXCHA"), "A,11,13");
}

// The LF after each CR comes a byte time after it, around the discard before the next command; slowed down,
// it comes after the discard and is passed over by the read.
TEST_F(SimulatedDevice, ADeviceThatEndsItsLinesWithCrLfIsUnderstood) {
    for (const std::chrono::milliseconds delay : {0ms, 20ms}) {
        device.SetFaults({.byteDelay = delay, .trailingLf = true});
        for (const char* command : {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"}) {
            ReplyBuffer reply{};
            EXPECT_EQ(link.SendCommand(reply, command), kResultOk) << command << " at " << delay.count() << " ms";
        }
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// Read after its time-out, a late reply would be taken for the answer to the next command, and every later
// reply would be one command behind.
TEST_F(SimulatedDevice, ALateReplyIsNotTakenForTheNextOne) {
    device.SetFaults({.errors = {{"GXCHB", 3}}, .late = {{"GBRTA", 700ms}}});
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GBRTA"), kResultFail);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(Payload("GXCHA"), "A,11,13");
    EXPECT_EQ(link.SendCommand(reply, "GXCHB"), kResultFail);
    EXPECT_EQ(reporter.messages, (std::vector<std::string>{msg::kNothingReceived, ExchangeFailed(3)}));
}

} // namespace
