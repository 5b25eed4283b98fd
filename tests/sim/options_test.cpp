/*
 * Checks tq73sim::ParseOptions against tables of command lines. Each accepted case must parse with
 * an empty error and give exactly the Options it lists. Each refused case must give an error text
 * that contains a stated word. GoogleTest feeds the cases to one test each and names them with
 * CaseName from their `name` field, so a failure says which command line broke. A last test checks
 * that HelpText documents every option, the launcher's command help and each device error with its
 * meaning.
 */
#include "sim/device_error.h"
#include "sim/help_text.h"
#include "sim/launch_command.h"
#include "sim/options.h"
#include "tests/support/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using tq73sim::Options;
using Mode = tq73sim::Options::Mode;

// One accepted command line and the Options it must give; fields left out of the designated
// initialiser keep Options' defaults, so each case states only what its arguments change.
struct OptionsCase {
    const char* name;
    std::vector<const char*> args;
    Options options;
    // Gives GoogleTest the case's name in failure messages instead of a byte dump of the struct.
    friend void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }
};

class AcceptedOptionsTest : public testing::TestWithParam<OptionsCase> {};

// Both checks are needed: a case could give the expected options and still report an error, or
// report none and give other options.
TEST_P(AcceptedOptionsTest, GiveTheseOptions) {
    const OptionsCase& c = GetParam();
    const tq73sim::ParsedOptions parsed = tq73sim::ParseOptions(c.args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options, c.options);
}

// Worked cases: "HelpEndsReading" expects all-default options, so --bogus after --help is never
// looked at; GINF=01 then GINF=99 leaves only {"GINF", 99}; "GBRTB=07" is stored as the number 7
// and "SBRTA=800" as 800 ms; 60000 is the largest byte delay taken; after --launch the first word
// that is no option starts the program, and every later word, --help and -- included, belongs to
// it, while -- before it ends the simulator's options.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AcceptedOptionsTest,
    testing::Values(
        OptionsCase{"Pty", {"--pty"}, {.mode = Mode::Pty}},
        OptionsCase{"PortAndLog",
                    {"--log", "sim.log", "--port", "/dev/ttyS1"},
                    {.mode = Mode::Port, .portPath = "/dev/ttyS1", .logPath = "sim.log"}},
        OptionsCase{"HelpEndsReading", {"--pty", "--help", "--bogus"}, {}}, OptionsCase{"ShortHelp", {"-h"}, {}},
        OptionsCase{"EveryFault",
                    {"--pty",         "--silent", "--byte-delay",  "250",      "--model",       "TQ-74",
                     "--error",       "GBRTB=07", "--error",       "SBRTA=12", "--trailing-lf", "--long-reply",
                     "--short-reply", "GXCHA",    "--short-reply", "GINF",     "--late",        "SBRTA=800",
                     "--late",        "GINF=0",   "--ignore",      "SBRTA"},
                    {.mode = Mode::Pty,
                     .model = "TQ-74",
                     .faults = {.silent = true,
                                .byteDelay = 250ms,
                                .errors = {{"GBRTB", 7}, {"SBRTA", 12}},
                                .trailingLf = true,
                                .longReply = true,
                                .ignored = {"SBRTA"},
                                .shortReplies = {"GXCHA", "GINF"},
                                .late = {{"SBRTA", 800ms}, {"GINF", 0ms}}}}},
        OptionsCase{"LastErrorForAWordWins",
                    {"--pty", "--error", "GINF=01", "--error", "GINF=99"},
                    {.mode = Mode::Pty, .faults = {.errors = {{"GINF", 99}}}}},
        OptionsCase{"LongestByteDelay",
                    {"--pty", "--byte-delay", "60000"},
                    {.mode = Mode::Pty, .faults = {.byteDelay = 60000ms}}},
        OptionsCase{"EmptyModel", {"--pty", "--model", ""}, {.mode = Mode::Pty, .model = ""}},
        OptionsCase{"LaunchProgram",
                    {"--silent", "--launch", "--log", "sim.log", "build/TQ-73set", "--help", "--", "-x"},
                    {.mode = Mode::Launch,
                     .program = {"build/TQ-73set", "--help", "--", "-x"},
                     .logPath = "sim.log",
                     .faults = {.silent = true}}},
        OptionsCase{"LaunchAfterDashes",
                    {"--launch", "--byte-delay", "5", "--", "--program", "--pty"},
                    {.mode = Mode::Launch, .program = {"--program", "--pty"}, .faults = {.byteDelay = 5ms}}}),
    CaseName());

// One command line that must be refused, and a word its error must contain.
struct RefusedCase {
    const char* name;
    std::vector<const char*> args;
    // A word the error text must name, so that the user sees which argument was wrong.
    const char* mentions;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedOptionsTest : public testing::TestWithParam<RefusedCase> {};

// Only a substring is checked, so the wording may change as long as the named argument or phrase
// stays in it.
TEST_P(RefusedOptionsTest, SayWhy) {
    const RefusedCase& c = GetParam();
    EXPECT_THAT(tq73sim::ParseOptions(c.args).error, testing::HasSubstr(c.mentions));
}

// The cases mark the edges: exactly one of --pty, --port and --launch is needed, and faults alone
// name --pty; a byte delay runs from 0 to 60000, so -1, 60001 and a number too long for any
// integer are refused; an error number takes exactly two digits, so 7 and 007 fail where 07
// passes; command words must not be empty or hold a blank or comma; in "ProgramAndNoMode" --launch
// comes after --, so it is a program argument and no mode is given.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusedOptionsTest,
    testing::Values(RefusedCase{"Nothing", {}, "--pty"}, RefusedCase{"OnlyFaults", {"--silent"}, "--pty"},
                    RefusedCase{"BothModes", {"--pty", "--port", "/dev/ttyS1"}, "--port"},
                    RefusedCase{"PtyAndLaunch", {"--launch", "--pty", "prog"}, "--launch"},
                    RefusedCase{"LaunchNothing", {"--launch"}, "--launch needs a program"},
                    RefusedCase{"LaunchOnlyDashes", {"--launch", "--silent", "--"}, "--launch needs a program"},
                    RefusedCase{"ProgramWithoutLaunch", {"--pty", "--", "prog"}, "needs --launch"},
                    RefusedCase{"ProgramAndNoMode", {"--", "prog", "--launch"}, "--launch PROGRAM"},
                    RefusedCase{"LaunchUnknownOption", {"--launch", "--bogus", "prog"}, "--bogus"},
                    RefusedCase{"PtyTwice", {"--pty", "--pty"}, "--pty"},
                    RefusedCase{"Unknown", {"--pty", "--bogus"}, "--bogus"},
                    RefusedCase{"Positional", {"--pty", "ttyS1"}, "ttyS1"},
                    RefusedCase{"MissingValue", {"--pty", "--log"}, "--log"},
                    RefusedCase{"EmptyPort", {"--port", ""}, "--port"},
                    RefusedCase{"DelayNotNumber", {"--pty", "--byte-delay", "1s"}, "--byte-delay"},
                    RefusedCase{"DelayNegative", {"--pty", "--byte-delay", "-1"}, "--byte-delay"},
                    RefusedCase{"DelayTooLong", {"--pty", "--byte-delay", "60001"}, "--byte-delay"},
                    RefusedCase{"DelayHuge", {"--pty", "--byte-delay", "99999999999999999999"}, "--byte-delay"},
                    RefusedCase{"ModelWithCr", {"--pty", "--model", "TQ\r73"}, "--model"},
                    RefusedCase{"ErrorNoNumber", {"--pty", "--error", "GBRTB"}, "--error"},
                    RefusedCase{"ErrorOneDigit", {"--pty", "--error", "GBRTB=7"}, "--error"},
                    RefusedCase{"ErrorThreeDigits", {"--pty", "--error", "GBRTB=007"}, "--error"},
                    RefusedCase{"ErrorNotDigits", {"--pty", "--error", "GBRTB=0x"}, "--error"},
                    RefusedCase{"ErrorNoWord", {"--pty", "--error", "=07"}, "--error"},
                    RefusedCase{"ErrorWordWithComma", {"--pty", "--error", "SBRTA,9600=07"}, "--error"},
                    RefusedCase{"LateNoTime", {"--pty", "--late", "SBRTA"}, "--late"},
                    RefusedCase{"LateNotMilliseconds", {"--pty", "--late", "SBRTA=1s"}, "--late"},
                    RefusedCase{"LateTooLong", {"--pty", "--late", "SBRTA=60001"}, "--late"},
                    RefusedCase{"LateNoWord", {"--pty", "--late", "=800"}, "--late"},
                    RefusedCase{"ShortReplyEmpty", {"--pty", "--short-reply", ""}, "--short-reply"},
                    RefusedCase{"ShortReplyBlank", {"--pty", "--short-reply", "GB RTA"}, "--short-reply"},
                    RefusedCase{"IgnoreNoWord", {"--pty", "--ignore", "SBRTA,9600"}, "--ignore"}),
    CaseName());

// Each option must appear with its value placeholder, so renaming an option or its argument
// without the help text fails here.
TEST(HelpTextTest, DocumentsEveryOptionAndErrorNumber) {
    const std::string help = tq73sim::HelpText();
    for (const char* option : {"--pty", "--port PATH", "--launch", "[--] PROGRAM [ARG]...", "--log FILE", "--help",
                               "--silent", "--byte-delay MS", "--model NAME", "--error CMD=NN", "--trailing-lf",
                               "--long-reply", "--short-reply CMD", "--late CMD=MS", "--ignore CMD"}) {
        EXPECT_THAT(help, testing::HasSubstr(option));
    }
    EXPECT_THAT(help, testing::HasSubstr(tq73sim::LaunchCommandHelp()));
    // An error added to DeviceErrors fails this test until the help shows its reply, two spaces
    // and its meaning.
    for (const tq73sim::DeviceErrorInfo& info : tq73sim::DeviceErrors()) {
        EXPECT_THAT(help, testing::HasSubstr(tq73sim::ErrorReply(info.error) + "  " + info.meaning));
    }
}

} // namespace
