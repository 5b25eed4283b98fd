// The command exchange against the simulated TQ-73 behind a real serial port: a pseudo-terminal on Linux, a
// COM port under Wine. The same cases on both systems.
#include "link/device_link.h"
#include "tests/link/simulator_port.h"
#include "tests/support/case_name.h"
#include "tests/support/exchanges.h"
#include "tests/support/recording_reporter.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One command and what must come of it: the reply's payload, or the message shown for its failure.
struct Step {
    std::string command;
    bool ok;
    std::string payloadOrMessage;
    // A wait before the next command, for what the device sends late to arrive in between.
    std::chrono::milliseconds pauseAfter{0};
};

struct ExchangeCase {
    const char* name;
    const char* simulator;
    std::vector<Step> steps;
    friend void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }
};

Step Ok(std::string command, std::string payload) {
    return {std::move(command), true, std::move(payload)};
}

Step Fails(std::string command, std::string message, std::chrono::milliseconds pauseAfter = 0ms) {
    return {std::move(command), false, std::move(message), pauseAfter};
}

const std::vector<Step> kLoadSteps = {Ok("GINF", "TQ-73,TQ73-0001,123"), Ok("GBRTA", "A,9600,8,N,1,N,0.00"),
                                      Ok("GXCHA", "A,11,13"), Ok("GBRTB", "B,9600,8,N,1,N,0.00"),
                                      Ok("GXCHB", "B,11,13")};

class Exchanges : public testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchanges, EachReplyStaysWithItsCommand) {
    const ExchangeCase& c = GetParam();
    const SimulatorPort simulator(c.simulator);
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ASSERT_EQ(link.OpenPort(simulator.Port()), kResultOk) << simulator.Port();

    for (const Step& step : c.steps) {
        ReplyBuffer reply{};
        const std::size_t shown = reporter.messages.size();
        const auto start = Clock::now();
        const Result result = link.SendCommand(reply, step.command);
        const auto elapsed = Clock::now() - start;
        if (step.ok) {
            EXPECT_EQ(result, kResultOk) << step.command;
            EXPECT_EQ(Payload(reply), step.payloadOrMessage) << step.command;
            EXPECT_EQ(reporter.messages.size(), shown) << step.command;
        } else {
            EXPECT_EQ(result, kResultFail) << step.command;
            ASSERT_EQ(reporter.messages.size(), shown + 1) << step.command;
            EXPECT_EQ(reporter.messages.back(), step.payloadOrMessage) << step.command;
        }
        if (reporter.messages.size() > shown && reporter.messages.back() == msg::kNothingReceived) {
            EXPECT_GE(elapsed, 450ms) << step.command;
            EXPECT_LT(elapsed, 3s) << step.command;
        }
        std::this_thread::sleep_for(step.pauseAfter);
    }
    EXPECT_TRUE(link.IsConnected());
}

// The LF after each CR comes a byte time after it, around the discard before the next command; slowed down,
// it comes after the discard and is passed over by the read. Read after its time-out, a late reply would be
// taken for the answer to the next command, and every later reply would be one command behind.
INSTANTIATE_TEST_SUITE_P(
    Simulated, Exchanges,
    testing::Values(ExchangeCase{"Load", "Plain", kLoadSteps},
                    ExchangeCase{"Apply",
                                 "Apply",
                                 {Ok("SBRTA,38400,7,E,2,H", "A,38400,7,E,2,H,0.00"),
                                  Ok("SBRTB,19200,7,O,2,S", "B,19200,7,O,2,S,0.00"), Ok("SXCHA,01,7F", ""),
                                  Ok("SXCHB,13,11", ""), Ok("GBRTA", "A,38400,7,E,2,H,0.00"), Ok("GXCHA", "A,01,7F"),
                                  Ok("GBRTB", "B,19200,7,O,2,S,0.00"), Ok("GXCHB", "B,13,11")}},
                    ExchangeCase{"SilentDevice", "Silent", {Fails("GINF", msg::kNothingReceived)}},
                    ExchangeCase{"DeviceError",
                                 "DeviceError",
                                 {Ok("GBRTA", "A,9600,8,N,1,N,0.00"), Fails("GBRTB", ExchangeFailed(7)),
                                  Ok("GXCHB", "B,11,13")}},
                    ExchangeCase{"LateReply",
                                 "LateReply",
                                 {Fails("GBRTA", msg::kNothingReceived, 400ms), Ok("GXCHA", "A,11,13"),
                                  Fails("GXCHB", ExchangeFailed(3))}},
                    ExchangeCase{"SlowReply", "SlowReply", {Ok("GXCHB", "B,11,13")}},
                    ExchangeCase{"CrLf", "CrLf", kLoadSteps}, ExchangeCase{"SlowCrLf", "SlowCrLf", kLoadSteps}),
    CaseName());

} // namespace
