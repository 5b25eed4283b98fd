#include "tests/link/simulated_device.h"
#include "tests/support/exchanges.h"

namespace {

// The faults the command line cannot change mid-run; the rest are cases of exchange_test.cpp, which Wine runs too.
TEST_F(SimulatedDevice, AnOverlongReplyFailsWithoutSpoilingTheNextExchange) {
    device.SetFaults({.longReply = true});
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GBRTA"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(exchange_code::kReplyTooLong)});
    device.SetFaults({});
    EXPECT_EQ(Payload("GXCHA"), "A,11,13");
}

} // namespace
