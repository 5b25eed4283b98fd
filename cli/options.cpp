#include "cli/options.h"

#include "cli/port_name.h"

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

// Which options each command takes.
bool TakesPort(Options::Command command) {
    return command != Options::Command::List;
}

bool TakesJson(Options::Command command) {
    return command == Options::Command::List || command == Options::Command::Get;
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
    if (options.port && !TakesPort(options.command)) {
        parsed.error = "list takes no PORT";
    } else if (options.json && !TakesJson(options.command)) {
        parsed.error = "--json goes with list and get";
    } else {
        parsed.error = CheckArguments(options);
    }
    return parsed;
}

std::string HelpText() {
    return R"(Usage: tq73ctl list [--json]
       tq73ctl get [-p PORT] [--json]
       tq73ctl set [-p PORT] SETTING...
       tq73ctl apply [-p PORT] FILE
Configures the TQ-73 serial interface device from the command line, with the checks of the TQ-73set window.

Commands:
  list           the serial ports as the window lists them; * marks the one it prefers
  get            identify the device and show both ports' settings and rate figures; with --json, as a
                 configuration file that apply takes
  set            load the device, change the named settings, check all of them as the window does, and write
                 the four settings commands in the window's order
  apply          the same with the settings a configuration file names; what it does not name keeps the
                 device's value

Options:
  -p, --port PORT  the port: )" +
           std::string(PortNameHelp()) + R"(. Without it,
                   the first port whose label has USB; set and apply then need it when there is more than one
  --json           list and get write JSON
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
)";
}
