#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of a command (see CommandDefinition for which command takes which option).
struct Options {
    bool json = false;
    bool trace = false;
    // Ask the ports for GINF.
    bool probe = false;
    // Every TQ-73 found.
    bool all = false;
    // Ask every port, not only the USB ports.
    bool allPorts = false;
    // Write all four settings commands, not only those whose values change.
    bool force = false;
    // Read back what was written and compare.
    bool verify = true;
    // The file that gets a receipt line per device.
    std::optional<std::string> receipt{};
    // The receipt whose `before` settings to put back, instead of a FILE.
    std::optional<std::string> undo{};
    // End after this many devices.
    std::optional<int> count{};
    // Do a device again each time it is plugged in.
    bool again = false;
    // How many TQ-73s must be set at least.
    std::optional<int> expect{};
    std::optional<std::string> port{};
    // The SETTING words, or the FILE.
    std::vector<std::string> arguments{};

    bool operator==(const Options&) const = default;
};
