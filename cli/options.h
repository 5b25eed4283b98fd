#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// What the command line asks for.
struct Options {
    enum class Command { Help, Version, List, Get, Set, Apply };
    Command command = Command::Help;
    bool json = false;
    bool trace = false;
    // list: ask the ports for GINF.
    bool probe = false;
    // apply: to every TQ-73 found.
    bool all = false;
    // list --probe, apply --all: ask every port, not only those the window would prefer.
    bool allPorts = false;
    // apply --all: how many TQ-73s must be set at least.
    std::optional<int> expect{};
    std::optional<std::string> port{};
    // set: the SETTING words; apply: the FILE.
    std::vector<std::string> arguments{};

    bool operator==(const Options&) const = default;
};

struct ParsedOptions {
    Options options;
    // Why the command line was refused; empty when it was accepted.
    std::string error;
};

// Reads the arguments that follow the program name.
ParsedOptions ParseOptions(std::span<const char* const> args);

// --help.
std::string HelpText();
