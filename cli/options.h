#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks for.
struct Options {
    enum class Command { Help, Version, List, Get, Diff, Set, Apply };
    Command command = Command::Help;
    bool json = false;
    bool trace = false;
    // list: ask the ports for GINF.
    bool probe = false;
    // diff, apply: every TQ-73 found.
    bool all = false;
    // list --probe, diff --all, apply --all: ask every port, not only those the window would prefer.
    bool allPorts = false;
    // set, apply: write all four settings commands, not only those whose values change.
    bool force = false;
    // set, apply: read back what was written and compare.
    bool verify = true;
    // set, apply: the file that gets a receipt line per device.
    std::optional<std::string> receipt{};
    // apply: the receipt whose `before` settings to put back, instead of a FILE.
    std::optional<std::string> undo{};
    // apply --all: how many TQ-73s must be set at least.
    std::optional<int> expect{};
    std::optional<std::string> port{};
    // set: the SETTING words; diff, apply: the FILE.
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

// The system's name of the port a user gave, the name OpenPort takes. None, with the reason, for a name that
// cannot be a port.
// Linux: `ttyACM0` as it is, a path under /dev (`/dev/ttyUSB0`, a link such as `/dev/serial/by-id/...`,
// `/dev/pts/3`) as the node it leads to, without `/dev/`; a path that leads nowhere or out of /dev is refused.
// Windows: `COM5` or its device path `\\.\COM5`, `com` in any case, as `COM5`; anything else is refused.
std::optional<std::string> PortNamed(std::string_view given, std::string& error);

// What --help says a PORT is.
std::string_view PortNameHelp();
