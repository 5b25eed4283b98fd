#pragma once

#include "cli/command.h"

#include <string>
#include <string_view>
#include <vector>

// What tq73ctl is, in one line.
inline constexpr std::string_view kProgramSummary =
    "Configures the TQ-73 serial interface device from the command line, with the checks of the TQ-73set window.";

// The usage lines of a command, each what follows `tq73ctl NAME`, made from its options, their rules and its
// operands: "[-p PORT] [--json] FILE", "--all [--all-ports] [--json] FILE".
std::vector<std::string> UsageLines(const CommandDefinition& command);

// How the help writes an option: "-p, --port PORT".
std::string OptionLabel(const OptionDefinition& option);
// Whether `name` ("-p", "--port") is one of the option's names.
bool OptionNamed(const OptionDefinition& option, std::string_view name);

// tq73ctl --help: every command and option, the examples, the exit statuses and where the manual is.
std::string ProgramHelp();
// tq73ctl COMMAND --help: the command's usage, its options, what its operands are, its examples and the exit
// statuses.
std::string CommandHelp(const CommandDefinition& command);
