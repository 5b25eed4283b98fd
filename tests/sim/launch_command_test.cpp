/*
 * Checks how a typed line becomes a LaunchCommand. Words are split on blanks, tabs and CR, so
 * spacing around and between words and a trailing CR are ignored. The words must match exactly and
 * in lower case. A blank line gives None, which is kept apart from Unknown; Unknown covers wrong
 * case, missing or extra words and prefixes.
 */
#include "sim/launch_command.h"
#include "tests/support/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using tq73sim::LaunchCommand;

struct CommandCase {
    const char* name;
    const char* line;
    LaunchCommand command;
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(LaunchCommandTest, IsRead) {
    EXPECT_EQ(tq73sim::ParseLaunchCommand(GetParam().line), GetParam().command);
}

// silent needs on or off as a second word. Alone, with another word, or joined as "silenton", it
// gives Unknown.
INSTANTIATE_TEST_SUITE_P(Lines, LaunchCommandTest,
                         testing::Values(CommandCase{"Unplug", "unplug", LaunchCommand::Unplug},
                                         CommandCase{"Plug", "plug", LaunchCommand::Plug},
                                         CommandCase{"SilentOn", "silent on", LaunchCommand::SilentOn},
                                         CommandCase{"SilentOff", "silent off", LaunchCommand::SilentOff},
                                         CommandCase{"Help", "help", LaunchCommand::Help},
                                         CommandCase{"Quit", "quit", LaunchCommand::Quit},
                                         CommandCase{"Empty", "", LaunchCommand::None},
                                         CommandCase{"Blank", " \t\r", LaunchCommand::None},
                                         CommandCase{"BlanksAround", "\t silent \t off \r", LaunchCommand::SilentOff},
                                         CommandCase{"CarriageReturn", "quit\r", LaunchCommand::Quit},
                                         CommandCase{"SilentAlone", "silent", LaunchCommand::Unknown},
                                         CommandCase{"SilentMaybe", "silent maybe", LaunchCommand::Unknown},
                                         CommandCase{"ExtraWord", "quit now", LaunchCommand::Unknown},
                                         CommandCase{"Joined", "silenton", LaunchCommand::Unknown},
                                         CommandCase{"UpperCase", "QUIT", LaunchCommand::Unknown},
                                         CommandCase{"Prefix", "un", LaunchCommand::Unknown}),
                         CaseName());

TEST(LaunchCommandHelpTest, ListsEveryCommand) {
    const std::string help = tq73sim::LaunchCommandHelp();
    // Each command must appear indented by two spaces and followed by a blank, as the start of its
    // entry in the help text.
    for (const char* command : {"  unplug ", "  plug ", "  silent on ", "  silent off ", "  help ", "  quit "}) {
        EXPECT_THAT(help, testing::HasSubstr(command));
    }
}

} // namespace
