#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of a command (see CommandDefinition for which command takes which option).
struct Options {
    bool json = false;
    bool trace = false;
    // list: ask the ports for GINF.
    bool probe = false;
    // diff, apply: every TQ-73 found.
    bool all = false;
    // list --probe, diff --all, apply --all, watch: ask every port, not only the USB ports.
    bool allPorts = false;
    // set, apply: write all four settings commands, not only those whose values change.
    bool force = false;
    // set, apply: read back what was written and compare.
    bool verify = true;
    // set, apply: the file that gets a receipt line per device.
    std::optional<std::string> receipt{};
    // apply: the receipt whose `before` settings to put back, instead of a FILE.
    std::optional<std::string> undo{};
    // watch: end after this many devices.
    std::optional<int> count{};
    // watch: do a device again each time it is plugged in.
    bool again = false;
    // apply --all: how many TQ-73s must be set at least.
    std::optional<int> expect{};
    std::optional<std::string> port{};
    // set: the SETTING words; diff, apply, watch: the FILE.
    std::vector<std::string> arguments{};

    bool operator==(const Options&) const = default;
};
