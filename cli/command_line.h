#pragma once

#include "cli/command.h"
#include "cli/options.h"

#include <span>
#include <string>

// A command line read: the command to run with its options, or a text to show instead.
struct CommandLine {
    enum class Ask { Run, Help, Version, Refused };
    Ask ask = Ask::Refused;
    const CommandDefinition* command = nullptr;
    Options options{};
    // Help: the help asked for (the program's or a command's). Refused: why, on one line, then a line that says
    // where the help is.
    std::string text{};
};

// Reads the arguments that follow the program's name, as Commands() define them.
CommandLine ReadCommandLine(std::span<const char* const> args);
