/*
 * Exercises DeviceLink against a pseudo-terminal pair whose far side the tests read and write as
 * the device. A command goes out ending in CR, and a reply line ending in CR either begins with
 * "OK" and carries a payload, or is read as the device's error number and reported through a
 * RecordingReporter. ExchangeTest opens the port in SetUp, and Exchange starts a thread that
 * answers the next command and keeps what reached it. The cases cover reply parsing, length
 * limits, stale bytes, time-outs, hang-ups and how long LastFailure is kept.
 */
#include "link/device_link.h"

#include "tests/support/case_name.h"
#include "tests/support/exchanges.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recording_reporter.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ExchangeTest : public testing::Test {
protected:
    // A failed open ends the test here, before any exchange.
    void SetUp() override { ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk); }

    // Sends a command that the device answers with `device`; what reached the device is kept in `command`.
    Result Exchange(const std::string& device, std::string_view command = "GINF") {
        // The thread is started before the command is sent, so it is already waiting for it;
        // std::jthread joins when it leaves scope, so the answer has finished before Exchange
        // returns.
        const std::jthread answer = AnswerNextCommand(pty, device, &this->command);
        return link.SendCommand(reply, command);
    }

    PtyPair pty;
    std::string command;
    RecordingReporter reporter;
    // `reporter` is declared before `link`, and members are built in declaration order, so it
    // exists when `link` is built from it.
    DeviceLink link{reporter};
    ReplyBuffer reply{};
};

// The bytes the device sends, whether the exchange succeeds, and the expected payload or the
// reported message. PrintTo names each case in test output.
struct ReplyCase {
    const char* name;
    std::string device;
    bool ok;
    std::string payloadOrMessage;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyLines : public ExchangeTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyLines, SeparateSuccessFromTheDevicesErrorNumber) {
    const ReplyCase& c = GetParam();
    const Result result = Exchange(c.device);
    EXPECT_EQ(command, "GINF\r");
    if (c.ok) {
        EXPECT_EQ(result, kResultOk);
        EXPECT_EQ(Payload(reply), c.payloadOrMessage);
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_EQ(link.LastFailure(), std::nullopt);
    } else {
        EXPECT_EQ(result, kResultFail);
        EXPECT_EQ(reporter.messages, std::vector<std::string>{c.payloadOrMessage});
        // The failure kept by the link is the same report last passed to the reporter.
        EXPECT_EQ(link.LastFailure(), reporter.reports.back()) << "what was shown is what the caller reads";
    }
}

// A failure stays readable until the next open or exchange succeeds, whoever found it.
TEST_F(ExchangeTest, KeepsItsLastFailureUntilASuccess) {
    EXPECT_EQ(Exchange("07\r"), kResultFail);
    EXPECT_EQ(link.LastFailure()->kind, Report::Kind::ExchangeFailed);
    // Closing the port keeps the last failure, a failed open replaces it, and a successful open
    // clears it.
    link.ClosePort();
    EXPECT_EQ(link.LastFailure()->code, 7) << "closing keeps it";
    EXPECT_EQ(link.OpenPort("ttyNoSuchPort9"), kResultFail);
    EXPECT_EQ(link.LastFailure()->kind, Report::Kind::OpenFailed);
    EXPECT_EQ(link.OpenPort(pty.Port()), kResultOk);
    EXPECT_EQ(link.LastFailure(), std::nullopt);
    const Report unsupported{Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice};
    // A failure found by the caller is recorded and reported like one found by the link; the next
    // successful exchange clears it.
    EXPECT_EQ(link.ReportFailure(unsupported), kResultFail);
    EXPECT_EQ(link.LastFailure(), unsupported);
    EXPECT_EQ(reporter.reports.back(), unsupported);
    EXPECT_EQ(Exchange("OK\r"), kResultOk);
    EXPECT_EQ(link.LastFailure(), std::nullopt);
}

// "OK" plus 29 bytes plus CR is the longest reply the cases expect to be accepted; one more byte
// gives kReplyTooLong.
const std::string k29(29, 'x');

// A NUL ends the payload, and leading zeros and text after the error number are ignored. Line
// feeds before a reply are skipped, but those inside it are kept, and forty line feeds alone
// overflow the reply.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLines,
    testing::Values(
        ReplyCase{"EmptyPayload", "OK\r", true, ""}, ReplyCase{"Payload", "OKabc,12\r", true, "abc,12"},
        ReplyCase{"NulEndsThePayload", std::string("OKab\0cd\r", 8), true, "ab"},
        ReplyCase{"LongestThatFits", "OK" + k29 + "\r", true, k29},
        ReplyCase{"DeviceError", "12\r", false, ExchangeFailed(12)},
        ReplyCase{"DeviceErrorWithLeadingZero", "07\r", false, ExchangeFailed(7)},
        ReplyCase{"RestOfErrorLineIgnored", "12 busy\r", false, ExchangeFailed(12)},
        ReplyCase{"OkIsCaseSensitive", "Ok\r", false, ExchangeFailed(369)},
        ReplyCase{"OneByteLine", "5\r", false, ExchangeFailed(2)},
        ReplyCase{"ComputesMinusOneButArrived", "/9\r", false, ExchangeFailed(-1)},
        ReplyCase{"CarriageReturnAlone", "\r", false, ExchangeFailed(exchange_code::kEmptyReply)},
        ReplyCase{"OneByteTooLong", "OK" + k29 + "y\r", false, ExchangeFailed(exchange_code::kReplyTooLong)},
        ReplyCase{"LineFeedsBeforeTheReplyPassedOver", "\n\nOKa\r", true, "a"},
        ReplyCase{"LineFeedInsideTheReplyKept", "OK\na\r", true, "\na"},
        ReplyCase{"NothingButLineFeeds", std::string(40, '\n'), false, ExchangeFailed(exchange_code::kReplyTooLong)}),
    CaseName());

TEST_F(ExchangeTest, TheRestOfAnOverlongReplyIsDiscardedBeforeTheNextCommand) {
    // Once 100 bytes overflow the reply, the rest, including "OKstale", must be thrown away, or
    // the next command would read it as its own reply.
    EXPECT_EQ(Exchange(std::string(100, 'z') + "\rOKstale\r"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(exchange_code::kReplyTooLong)});
    EXPECT_EQ(Exchange("OKnext\r", "GBRTA"), kResultOk);
    EXPECT_EQ(Payload(reply), "next");
}

// A reply that came after its time-out, or the LF after a CR, is still waiting when the next command goes out.
TEST_F(ExchangeTest, WhatArrivedAfterTheLastReplyIsNotReadAsTheNextOne) {
    // These bytes arrive before the command is sent: a late reply, a lone LF, and an error line
    // ending in CRLF. The 20 ms sleep lets them reach the link first.
    const std::vector<std::string> leftovers = {"OKlate\r", "\n", "12\r\n"};
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        pty.WriteToHost(leftovers[i]);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(Exchange("OKfresh\r"), kResultOk) << "leftover " << i;
        EXPECT_EQ(Payload(reply), "fresh");
    }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(ExchangeTest, ACommandLongerThanTheLineIsNeverSent) {
    // 31 characters are refused before anything is written, so the device side reads nothing; 30
    // characters go out with their CR.
    EXPECT_EQ(link.SendCommand(reply, std::string(31, 'A')), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(exchange_code::kCommandTooLong)});
    EXPECT_EQ(pty.ReadFromHost(50), "");

    EXPECT_EQ(Exchange("OK\r", std::string(30, 'A')), kResultOk);
    EXPECT_EQ(command, std::string(30, 'A') + "\r");
}

TEST_F(ExchangeTest, SilenceTimesOutAfterAboutHalfASecond) {
    const auto start = Clock::now();
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(reporter.messages, std::vector<std::string>{msg::kNothingReceived});
    // At least 450 ms, and under 3 s to allow for a slow machine.
    EXPECT_GE(elapsed, 450ms);
    EXPECT_LT(elapsed, 3s);
}

TEST_F(ExchangeTest, AReplyArrivingByteByByteIsReadWhole) {
    // Twelve bytes 60 ms apart take about 720 ms, longer than the roughly half-second silence that
    // fails an exchange; the test expects the reply to be read whole all the same.
    std::thread device([this] {
        for (char byte : std::string("OKTQ-73,1,2\r")) {
            std::this_thread::sleep_for(60ms);
            pty.WriteToHost(std::string(1, byte));
        }
    });
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
    device.join();
    EXPECT_EQ(Payload(reply), "TQ-73,1,2");
}

TEST_F(ExchangeTest, AHangUpFailsAtOnceWithTheSystemsCode) {
    std::thread device([this] {
        // The device reads the command and then closes the master, so the link's read gets EIO and
        // fails well before the silence time-out.
        pty.ReadFromHost(1000);
        pty.CloseMaster();
    });
    const auto start = Clock::now();
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    const auto elapsed = Clock::now() - start;
    device.join();
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(EIO)});
    EXPECT_LT(elapsed, 400ms);
}

TEST_F(ExchangeTest, AWriteThatCannotCompleteInTimeFails) {
    // Fill the terminal's output queue through a second descriptor, so that nothing more fits. It is opened
    // while the link lets go of the port: an exclusive terminal keeps out everybody but root.
    link.ClosePort();
    const int other = ::open(("/dev/" + pty.Port()).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    // The terminal moves bytes on to the master's side in the background, so keep filling until that stops.
    const std::string block(4096, 'f');
    // Stops after five writes in a row that wrote nothing, once the queue no longer drains; the
    // link's write then cannot finish and fails with ETIMEDOUT after about 450 ms.
    for (int idle = 0; idle < 5;) {
        idle = ::write(other, block.data(), block.size()) > 0 ? 0 : idle + 1;
        std::this_thread::sleep_for(10ms);
    }
    ::close(other);

    const auto start = Clock::now();
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    EXPECT_GE(Clock::now() - start, 450ms);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{ExchangeFailed(ETIMEDOUT)});
}

TEST_F(ExchangeTest, FailuresLeaveThePortOpen) {
    // A device error leaves the port connected, and the next exchange still succeeds.
    EXPECT_EQ(Exchange("12\r"), kResultFail);
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(Exchange("OKfine\r"), kResultOk);
}

TEST(SendCommand, RefusesWhenNotConnected) {
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ReplyBuffer reply{};
    // Without OpenPort, the command is refused as not connected.
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{msg::kNotConnected});
}

// What a command line needs to choose its exit status and describe a system code, without reading the text.
TEST(Reports, CarryTheirKindAndCode) {
    PtyPair pty;
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ReplyBuffer reply{};
    // Five failures in turn: not connected, an open of a missing port (ENOENT), silence
    // (time-out), a device error 12, and EIO once the master is closed. System failures carry
    // their errno as the code.
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    EXPECT_EQ(link.OpenPort("ttyNoSuchPort9"), kResultFail);
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    {
        const std::jthread answer = AnswerNextCommand(pty, "12\r");
        EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    }
    pty.CloseMaster();
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultFail);
    EXPECT_EQ(reporter.reports, (std::vector<Report>{
                                    {Report::Kind::NotConnected, 0, msg::kNotConnected},
                                    {Report::Kind::OpenFailed, ENOENT, OpenFailed(ENOENT), true},
                                    kTimedOutReport,
                                    {Report::Kind::ExchangeFailed, 12, ExchangeFailed(12)},
                                    {Report::Kind::ExchangeFailed, EIO, ExchangeFailed(EIO), true},
                                }));
}

} // namespace
