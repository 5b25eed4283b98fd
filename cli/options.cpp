#include "cli/options.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

struct CommandName {
    std::string_view name;
    Options::Command command;
};

constexpr CommandName kCommands[] = {{"list", Options::Command::List},
                                     {"get", Options::Command::Get},
                                     {"set", Options::Command::Set},
                                     {"apply", Options::Command::Apply}};

constexpr int kMaxExpected = 9999;

// "10": 1 to kMaxExpected, digits only.
std::optional<int> DeviceCount(std::string_view text) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int count = std::stoi(std::string(text));
    return count >= 1 ? std::optional<int>(count) : std::nullopt;
}

bool TakesJson(const Options& options) {
    return options.command == Options::Command::List || options.command == Options::Command::Get || options.all;
}

// Why the options do not go with the command; empty when they do.
std::string CheckOptions(const Options& options) {
    if (options.port && options.command == Options::Command::List) {
        return "list takes no PORT";
    }
    if (options.probe && options.command != Options::Command::List) {
        return "--probe goes with list";
    }
    if (options.all && options.command != Options::Command::Apply) {
        return "--all goes with apply";
    }
    if (options.all && options.port) {
        return "apply --all takes no PORT: it writes to every TQ-73 found";
    }
    if (options.expect && !options.all) {
        return "--expect goes with apply --all";
    }
    if (options.allPorts && !options.probe && !options.all) {
        return "--all-ports goes with list --probe and apply --all";
    }
    if (options.json && !TakesJson(options)) {
        return "--json goes with list, get and apply --all";
    }
    return "";
}

std::string CheckArguments(const Options& options) {
    switch (options.command) {
    case Options::Command::List:
    case Options::Command::Get:
        return options.arguments.empty() ? "" : "unexpected argument '" + options.arguments.front() + "'";
    case Options::Command::Set:
        return options.arguments.empty() ? "set needs at least one SETTING, as in a.rate=38400" : "";
    case Options::Command::Apply:
        return options.arguments.size() == 1 ? "" : "apply needs one FILE";
    default:
        return "";
    }
}

} // namespace

ParsedOptions ParseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            return {};
        }
        if (arg == "--version") {
            parsed.options = {};
            parsed.options.command = Options::Command::Version;
            return parsed;
        }
        if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--probe") {
            options.probe = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--all-ports") {
            options.allPorts = true;
        } else if (arg == "--expect") {
            options.expect = i + 1 < args.size() ? DeviceCount(args[i + 1]) : std::nullopt;
            if (!options.expect) {
                return {{}, "--expect needs a number of devices, 1 to " + std::to_string(kMaxExpected)};
            }
            ++i;
        } else if (arg == "-p" || arg == "--port") {
            if (i + 1 >= args.size() || std::string_view(args[i + 1]).empty()) {
                return {{}, std::string(arg) + " needs a PORT"};
            }
            options.port = args[++i];
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return {{}, "unknown option '" + std::string(arg) + "'"};
        } else if (!commandSeen) {
            commandSeen = true;
            bool known = false;
            for (const CommandName& command : kCommands) {
                if (arg == command.name) {
                    options.command = command.command;
                    known = true;
                }
            }
            if (!known) {
                return {{}, "unknown command '" + std::string(arg) + "'"};
            }
        } else {
            options.arguments.emplace_back(arg);
        }
    }
    if (!commandSeen) {
        return {{}, "give a command: list, get, set or apply"};
    }
    parsed.error = CheckOptions(options);
    if (parsed.error.empty()) {
        parsed.error = CheckArguments(options);
    }
    return parsed;
}

std::string HelpText() {
    return R"(Usage: tq73ctl list [--probe [--all-ports]] [--json]
       tq73ctl get [-p PORT] [--json]
       tq73ctl set [-p PORT] SETTING...
       tq73ctl apply [-p PORT] FILE
       tq73ctl apply --all [--all-ports] [--expect N] [--json] FILE
Configures the TQ-73 serial interface device from the command line, with the checks of the TQ-73set window.

Commands:
  list           the serial ports as the window lists them; * marks the one it prefers. With --probe, also
                 what answers on each port with USB in its label: a TQ-73 (firmware, hardware id) or why
                 not, and the names that stay with the device (USB serial number, /dev/serial/by-id/ link).
                 Probing writes GINF to each port it asks, one port after another
  get            identify the device and show both ports' settings and rate figures; with --json, as a
                 configuration file that apply takes
  set            load the device, change the named settings, check all of them as the window does, and write
                 the four settings commands in the window's order
  apply          the same with the settings a configuration file names; what it does not name keeps the
                 device's value. With --all, to every TQ-73 found, one after another: GINF goes to each
                 port with USB in its label, the settings only to the TQ-73s; one line per port, then
                 one that counts them: set, failed, no answer, skipped

Options:
  -p, --port PORT  the port: )" +
           std::string(PortNameHelp()) + R"(. Without it,
                   the first port whose label has USB; set and apply then need it when there is more than one
  --probe          list: ask the ports for GINF (this writes to them)
  --all            apply: to every TQ-73 found
  --all-ports      list --probe and apply --all: ask every port, not only those with USB in the label
  --expect N       apply --all: fail (status 10) unless at least N TQ-73s were set
  --json           list, get and apply --all write JSON
  --trace          every line sent and received, on standard error
  -h, --help       show this help
  --version        show the version

SETTING is PORT.NAME=VALUE, PORT a or b: rate (200 to 1000000), data (8 or 7), parity (N, O or E),
stop (1 or 2), flow (N, H for RTS-CTS, S for Xon-Xoff), xon and xoff (00 to FF, hexadecimal).
Example: tq73ctl set a.rate=38400 a.parity=E b.flow=H

Exit status:
  0  done
  2  the command line is wrong
  3  a configuration file cannot be read or is not one
  4  no port to use was found
  5  the port cannot be opened
  6  the device did not answer, or answered with an error
  7  the device is not a TQ-73, or its answer lacks what it must carry
  8  a value was refused; nothing was written
  10 apply --all --expect N: fewer than N TQ-73s were set
  11 tq73ctl itself could not go on (out of memory)
apply --all counts a port as a TQ-73 that failed when it answers as one but is not set, when its USB identity
names a TQ-73 but it does not answer as one, and when it cannot be opened; a port with no TQ-73 named or
answering is "no answer" or "skipped" and does not count. It ends with the worst status among them, worst
first: 6, 8, 7, 5, then 10 and 4 (no TQ-73 found); 0 when every TQ-73 found was set.

The manual: /usr/share/tq73set/manual/index.html (on Windows, TQ-73set.chm beside the program).
)";
}
