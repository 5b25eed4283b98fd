/*
 * Checks the byte-level side of the simulated device. Receive buffers bytes until a CR, runs each
 * complete line through the command model and returns the replies, each with a delay to wait
 * before sending it. Faults set with SetFaults reshape or suppress replies and can be swapped
 * between calls. Every line received and sent is recorded in the transcript and passed to the
 * listener, in arrival order.
 */
#include "sim/device.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tq73sim::Device;
using tq73sim::Faults;
using tq73sim::Port;
using tq73sim::PortSettings;
using tq73sim::Received;
using tq73sim::Sent;
using tq73sim::Transcript;

// What goes on the wire, all replies together.
std::string Bytes(const std::vector<tq73sim::Reply>& replies) {
    // Each Reply's delay is dropped here, so tests that check timing compare the Reply vector
    // itself.
    std::string bytes;
    for (const tq73sim::Reply& reply : replies) {
        bytes += reply.bytes;
    }
    return bytes;
}

// A comma and 32 X's, the padding the long-reply fault adds before the CR, so "OK" plus this
// padding is 35 bytes.
const std::string kFiller = "," + std::string(32, 'X');

struct WireCase {
    const char* name;
    Faults faults;
    std::string in;
    std::string out;
    friend void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceWireTest : public testing::TestWithParam<WireCase> {};

TEST_P(DeviceWireTest, AnswersBytesWithBytes) {
    const WireCase& c = GetParam();
    Device device;
    device.SetFaults(c.faults);
    EXPECT_EQ(Bytes(device.Receive(c.in)), c.out);
}

// LF bytes are dropped wherever they fall, and a lone CR is an empty command. A line keeps up to
// 64 bytes. A longer line is answered with 10 once, its bytes up to the CR are discarded, and the
// next line is read normally. A NUL stays in the line and makes it an unknown command.
INSTANTIATE_TEST_SUITE_P(
    Framing, DeviceWireTest,
    testing::Values(WireCase{"Command", {}, "GINF\r", "OKTQ-73,TQ73-0001,123\r"},
                    WireCase{"NoCrNoReply", {}, "GINF", ""},
                    WireCase{"LfsIgnored", {}, "\nGI\nNF\r\n", "OKTQ-73,TQ73-0001,123\r"},
                    WireCase{"TwoLinesAtOnce", {}, "GXCHA\rGXCHB\r", "OKA,11,13\rOKB,11,13\r"},
                    WireCase{"CrAlone", {}, "\r", "01\r"},
                    WireCase{"NulInLine", {}, std::string("GI\0NF\r", 6), "01\r"},
                    WireCase{"LongestKept", {}, std::string(64, 'G') + "\r", "01\r"},
                    WireCase{"TooLong", {}, std::string(65, 'G') + "\r", "10\r"},
                    WireCase{"TooLongThenNext", {}, "GINF" + std::string(1000, ',') + "\rGXCHA\r", "10\rOKA,11,13\r"}),
    CaseName());

// Faults are keyed by the word before the first comma. An error fault answers with its number in
// two digits, even 0 or a word the model does not know. A canned reply is sent as given, whatever
// fields follow the word. An ignored set is answered as if applied but leaves the settings
// unchanged. A short reply loses its last comma field, so a bare OK stays whole. The long-reply
// padding goes after that cut and before the CR, and the trailing LF goes after the CR.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceWireTest,
    testing::Values(WireCase{"Silent", {.silent = true}, "GINF\rGBRTA\r", ""},
                    WireCase{"TrailingLf", {.trailingLf = true}, "GXCHA\rGINF,\r", "OKA,11,13\r\n02\r\n"},
                    WireCase{"Error", {.errors = {{"GBRTB", 7}}}, "GBRTB\rGBRTA\r", "07\rOKA,9600,8,N,1,N,0.00\r"},
                    WireCase{"ErrorOnWordBeforeComma", {.errors = {{"SBRTA", 12}}}, "SBRTA,9600,8,N,1,N\r", "12\r"},
                    WireCase{"CannedReply",
                             {.replies = {{"GBRTA", "OKA,9600,8,X,1,N,<b>0</b>"}}},
                             "GBRTA,1\rGBRTB\r",
                             "OKA,9600,8,X,1,N,<b>0</b>\rOKB,9600,8,N,1,N,0.00\r"},
                    WireCase{"ErrorZero", {.errors = {{"GINF", 0}}}, "GINF\r", "00\r"},
                    WireCase{"ErrorOnUnknownWord", {.errors = {{"HELLO", 42}}}, "HELLO\r", "42\r"},
                    WireCase{"IgnoredSetIsAnsweredAndNotKept",
                             {.ignored = {"SBRTA"}},
                             "SBRTA,38400,7,E,2,H\rGBRTA\rSBRTB,200,8,N,1,N\rGBRTB\r",
                             "OKA,38400,7,E,2,H,0.00\rOKA,9600,8,N,1,N,0.00\rOKB,200,8,N,1,N,0.00\r"
                             "OKB,200,8,N,1,N,0.00\r"},
                    WireCase{"ShortGinf", {.shortReplies = {"GINF"}}, "GINF\r", "OKTQ-73,TQ73-0001\r"},
                    WireCase{"ShortGbrt", {.shortReplies = {"GBRTA"}}, "GBRTA\r", "OKA,9600,8,N,1,N\r"},
                    WireCase{"ShortGxch", {.shortReplies = {"GXCHB"}}, "GXCHB\r", "OKB,11\r"},
                    WireCase{"ShortSbrt", {.shortReplies = {"SBRTA"}}, "SBRTA,200,8,N,1,N\r", "OKA,200,8,N,1,N\r"},
                    WireCase{"ShortOnlyThatWord", {.shortReplies = {"GBRTA"}}, "GBRTB\r", "OKB,9600,8,N,1,N,0.00\r"},
                    WireCase{"ShortOkStays", {.shortReplies = {"SXCHA"}}, "SXCHA,11,13\r", "OK\r"},
                    WireCase{"LongGinf", {.longReply = true}, "GINF\r", "OKTQ-73,TQ73-0001,123" + kFiller + "\r"},
                    WireCase{"LongOk", {.longReply = true}, "SXCHA,11,13\r", "OK" + kFiller + "\r"},
                    WireCase{"LongError", {.longReply = true}, "XYZ\r", "01" + kFiller + "\r"},
                    WireCase{"ShortLongAndLf",
                             {.trailingLf = true, .longReply = true, .shortReplies = {"GXCHA"}},
                             "GXCHA\r",
                             "OKA,11" + kFiller + "\r\n"}),
    CaseName());

TEST(DeviceWireTest, LineMayArriveInPieces) {
    Device device;
    // Nothing is answered until the CR arrives, and the partial line is kept across calls.
    EXPECT_EQ(Bytes(device.Receive("GB")), "");
    EXPECT_EQ(Bytes(device.Receive("RT")), "");
    EXPECT_EQ(Bytes(device.Receive("A\r")), "OKA,9600,8,N,1,N,0.00\r");
}

TEST(DeviceWireTest, LongReplyIsLongerThan31BytesForEveryCommand) {
    Device device;
    device.SetFaults({.longReply = true});
    for (const char* command : {"GINF\r", "GBRTA\r", "GXCHA\r", "SBRTB,9600,8,N,1,N\r", "SXCHB,11,13\r", "X\r"}) {
        // The first CR must lie past offset 31, so at least 32 bytes come before it, for errors
        // and unknown commands too.
        EXPECT_GT(Bytes(device.Receive(command)).find('\r'), 31u) << command;
    }
}

class DeviceTest : public testing::Test {
protected:
    Device m_device;
};

TEST_F(DeviceTest, SbrtAndSxchChangeTheSettingsSeenFromOutside) {
    // Both commands arrive in one call and run in order, and only port A changes.
    m_device.Receive("SBRTA,38400,7,E,2,H\rSXCHA,05,0A\r");
    const PortSettings expected{
        .rate = 38400, .dataBits = '7', .parity = 'E', .stopBits = '2', .flow = 'H', .xon = 0x05, .xoff = 0x0A};
    EXPECT_EQ(m_device.settings(Port::A), expected);
    EXPECT_EQ(m_device.settings(Port::B), PortSettings{});
}

TEST_F(DeviceTest, SilentDeviceChangesNothing) {
    m_device.SetFaults({.silent = true});
    // A silent device neither answers nor applies commands.
    m_device.Receive("SBRTA,38400,7,E,2,H\r");
    EXPECT_EQ(m_device.settings(Port::A), PortSettings{});
}

TEST_F(DeviceTest, CommandAnsweredWithAnErrorHasNoEffect) {
    m_device.SetFaults({.errors = {{"SBRTB", 7}}});
    // The error fault answers in place of running the command, so port B keeps 9600 while the
    // command on A, which has no fault, still applies.
    EXPECT_EQ(Bytes(m_device.Receive("SBRTA,38400,8,N,1,N\rSBRTB,38400,8,N,1,N\r")), "OKA,38400,8,N,1,N,0.00\r07\r");
    EXPECT_EQ(m_device.settings(Port::A).rate, 38400);
    EXPECT_EQ(m_device.settings(Port::B).rate, 9600);
}

TEST_F(DeviceTest, ShortReplyStillTakesEffect) {
    m_device.SetFaults({.shortReplies = {"SBRTB"}});
    // Shortening changes only the bytes sent; the command still runs.
    m_device.Receive("SBRTB,300,8,N,1,N\r");
    EXPECT_EQ(m_device.settings(Port::B).rate, 300);
}

TEST_F(DeviceTest, FaultsChangeBetweenCommands) {
    m_device.SetFaults({.errors = {{"GINF", 7}}});
    EXPECT_EQ(Bytes(m_device.Receive("GINF\r")), "07\r");
    // Each SetFaults replaces the whole set, so the GINF error no longer applies. The identity is
    // set apart from the faults and survives clearing them.
    m_device.SetFaults({.byteDelay = 5ms, .trailingLf = true});
    EXPECT_EQ(m_device.faults().byteDelay, 5ms);
    EXPECT_EQ(Bytes(m_device.Receive("GINF\r")), "OKTQ-73,TQ73-0001,123\r\n");
    m_device.SetFaults({});
    m_device.SetIdentity({.model = "TQ-74"});
    EXPECT_EQ(Bytes(m_device.Receive("GINF\r")), "OKTQ-74,TQ73-0001,123\r");
}

TEST_F(DeviceTest, ALateReplyIsLateOnceAndOnlyForItsCommand) {
    using tq73sim::Reply;
    // A late fault delays only the first reply to its word and is then removed from the faults, so
    // the second SBRTA is answered with no delay.
    m_device.SetFaults({.late = {{"SBRTA", 800ms}}});
    EXPECT_EQ(m_device.Receive("GBRTA\rSBRTA,300,8,N,1,N\rSBRTA,600,8,N,1,N\r"),
              (std::vector<Reply>{{0ms, "OKA,9600,8,N,1,N,0.00\r"},
                                  {800ms, "OKA,300,8,N,1,N,0.00\r"},
                                  {0ms, "OKA,600,8,N,1,N,0.00\r"}}));
    EXPECT_TRUE(m_device.faults().late.empty());
}

TEST_F(DeviceTest, TranscriptHoldsCommandsAndExactReplies) {
    m_device.SetFaults({.trailingLf = true});
    // Commands are recorded without CR or LF, and a too-long line by its first 64 bytes only.
    // Replies are recorded byte for byte, trailing LF included.
    m_device.Receive("GINF\rGX");
    m_device.Receive("CHA\r\n" + std::string(70, 'Z') + "\r");
    const Transcript expected{Received("GINF"),      Sent("OKTQ-73,TQ73-0001,123\r\n"), Received("GXCHA"),
                              Sent("OKA,11,13\r\n"), Received(std::string(64, 'Z')),    Sent("10\r\n")};
    EXPECT_EQ(m_device.transcript(), expected);
}

TEST_F(DeviceTest, SilentTranscriptHasCommandsOnly) {
    // Received lines are still recorded when silence suppresses every reply.
    m_device.SetFaults({.silent = true});
    m_device.Receive("GINF\r");
    EXPECT_EQ(m_device.transcript(), Transcript{Received("GINF")});
}

TEST_F(DeviceTest, ClearedTranscriptStartsAgain) {
    m_device.Receive("GINF\r");
    // Clearing drops only the earlier entries, and later traffic is recorded from empty.
    m_device.ClearTranscript();
    m_device.Receive("GXCHB\r");
    EXPECT_EQ(m_device.transcript(), (Transcript{Received("GXCHB"), Sent("OKB,11,13\r")}));
}

TEST_F(DeviceTest, ListenerSeesEveryLineInOrder) {
    Transcript heard;
    // The listener gets each line as it is recorded, so it ends holding a copy of the transcript:
    // two commands and their two replies, the second an error for the unknown X.
    m_device.SetListener([&heard](const tq73sim::WireLine& line) { heard.push_back(line); });
    m_device.Receive("GINF\rX\r");
    EXPECT_EQ(heard, m_device.transcript());
    EXPECT_EQ(heard.size(), 4u);
}

} // namespace
