/*
 * Reads the command line into Options in a single pass. Flags are set as met, options taking a
 * value consume the next argument, the first word not starting with "-" names the command, and any
 * later such word becomes an operand. --help returns at once, and --version drops everything else.
 * After the pass, CheckOptions and then CheckArguments give the first reason the combination is
 * refused, so only one error is ever reported. HelpText builds the full help from raw strings,
 * with the port-name and exit-status help spliced in.
 */
#include "cli/options.h"

#include "cli/exit_status.h"
#include "ports/port_name.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

struct CommandName {
    std::string_view name;
    Options::Command command;
};

// Command names match exactly and are case-sensitive.
constexpr CommandName kCommands[] = {{"list", Options::Command::List},   {"get", Options::Command::Get},
                                     {"diff", Options::Command::Diff},   {"set", Options::Command::Set},
                                     {"apply", Options::Command::Apply}, {"watch", Options::Command::Watch}};

// Four digits at most, which is the size limit DeviceCount enforces.
constexpr int kMaxExpected = 9999;

// "10": 1 to kMaxExpected, digits only.
std::optional<int> DeviceCount(std::string_view text) {
    // Rejecting more than four characters keeps stoi from overflowing. Digits only rules out "+5"
    // and "-1", while "0010" is read as 10.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int count = std::stoi(std::string(text));
    // "0" passes the digit check but is refused here.
    return count >= 1 ? std::optional<int>(count) : std::nullopt;
}

// The commands that write settings to a device.
bool Writes(const Options& options) {
    return options.command == Options::Command::Set || options.command == Options::Command::Apply ||
           options.command == Options::Command::Watch;
}

// Why the options do not go with the command; empty when they do.
std::string CheckOptions(const Options& options) {
    if (options.port && options.command == Options::Command::List) {
        return "list takes no PORT";
    }
    if (options.probe && options.command != Options::Command::List) {
        return "--probe goes with list";
    }
    if (options.all && options.command != Options::Command::Apply && options.command != Options::Command::Diff) {
        return "--all goes with diff and apply";
    }
    if (options.all && options.port) {
        return "--all takes no PORT: it goes to every TQ-73 found";
    }
    if (options.expect && !(options.all && options.command == Options::Command::Apply)) {
        return "--expect goes with apply --all";
    }
    // --probe here is already known to be with list, and --all with diff or apply, because the
    // checks above returned otherwise.
    if (options.allPorts && !options.probe && !options.all && options.command != Options::Command::Watch) {
        return "--all-ports goes with list --probe, diff --all, apply --all and watch";
    }
    if ((options.count || options.again) && options.command != Options::Command::Watch) {
        return "--count and --again go with watch";
    }
    if (options.port && options.command == Options::Command::Watch) {
        return "watch takes no PORT: it watches every port";
    }
    // A false `verify` means --no-verify was given.
    if ((options.force || !options.verify || options.receipt) && !Writes(options)) {
        return "--force, --no-verify and --receipt go with set, apply and watch";
    }
    if (options.undo && options.command != Options::Command::Apply) {
        return "--undo goes with apply";
    }
    return "";
}

// Counts operands per command; it runs only once CheckOptions has found nothing.
std::string CheckArguments(const Options& options) {
    switch (options.command) {
    case Options::Command::List:
    case Options::Command::Get:
        return options.arguments.empty() ? "" : "unexpected argument '" + options.arguments.front() + "'";
    case Options::Command::Set:
        return options.arguments.empty() ? "set needs at least one SETTING, as in a.rate=38400" : "";
    case Options::Command::Diff:
        return options.arguments.size() == 1 ? "" : "diff needs one FILE";
    case Options::Command::Watch:
        return options.arguments.size() == 1 ? "" : "watch needs one FILE";
    case Options::Command::Apply:
        if (options.undo) {
            // With --undo the RECEIPT comes through the option, so any operand is refused.
            return options.arguments.empty() ? "" : "apply --undo takes the RECEIPT and no FILE";
        }
        return options.arguments.size() == 1 ? "" : "apply needs one FILE";
    default:
        return "";
    }
}

} // namespace

// Parses the arguments after the program name; a returned non-empty error means the command line
// was refused.
ParsedOptions ParseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help is answered where it stands. "--bogus --help" has already returned the
        // unknown-option error, while "--help --bogus" returns default ParsedOptions without
        // reading on.
        if (arg == "--help" || arg == "-h") {
            return {};
        }
        if (arg == "--version") {
            // Options read so far are discarded, so only the Version command remains and no check
            // runs.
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
        } else if (arg == "--again") {
            options.again = true;
        } else if (arg == "--count") {
            // The value must follow and be 1 to 9999; it is consumed only when it is accepted.
            options.count = i + 1 < args.size() ? DeviceCount(args[i + 1]) : std::nullopt;
            if (!options.count) {
                return {{}, "--count needs a number of devices, 1 to " + std::to_string(kMaxExpected)};
            }
            ++i;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--no-verify") {
            options.verify = false;
        } else if (arg == "--receipt" || arg == "--undo") {
            // Only a missing or empty next argument is refused. "--receipt --json" takes "--json"
            // as the file name.
            if (i + 1 >= args.size() || std::string_view(args[i + 1]).empty()) {
                return {{}, std::string(arg) + (arg == "--undo" ? " needs a RECEIPT" : " needs a FILE")};
            }
            (arg == "--undo" ? options.undo : options.receipt) = args[++i];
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
            // The names are distinct, so at most one entry matches even though the loop does not
            // stop early.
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
    // Flags without a command, such as "tq73ctl --json" alone, are refused here.
    if (!commandSeen) {
        return {{}, "give a command: list, get, diff, set, apply or watch"};
    }
    // CheckArguments runs only when the options fit the command.
    parsed.error = CheckOptions(options);
    if (parsed.error.empty()) {
        parsed.error = CheckArguments(options);
    }
    return parsed;
}

// Raw strings joined with the port-name and exit-status help, so those parts match what the parser
// and the exit statuses use.
std::string HelpText() {
    return R"(Usage: tq73ctl list [--probe [--all-ports]] [--json]
       tq73ctl get [-p PORT] [--json]
       tq73ctl diff [-p PORT] [--json] FILE
       tq73ctl diff --all [--all-ports] [--json] FILE
       tq73ctl set [-p PORT] [--json] [--force] [--no-verify] [--receipt RECEIPT] SETTING...
       tq73ctl apply [-p PORT] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE
       tq73ctl apply --all [--all-ports] [--expect N] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE
       tq73ctl apply --undo RECEIPT [-p PORT | --all [--all-ports]] [--json] [--receipt RECEIPT]
       tq73ctl watch [--all-ports] [--count N] [--again] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE
Configures the TQ-73 serial interface device from the command line, with the checks of the TQ-73set window.

Commands:
  list           the serial ports as the window lists them; * marks the one it selects (the first with USB in
                 its label, else the first). With --probe, also
                 what answers on each port with USB in its label: a TQ-73 (firmware, hardware id) or why
                 not, and the names that stay with the device (USB serial number, /dev/serial/by-id/ link).
                 Probing writes GINF to each port it asks, up to 16 ports at once
  get            identify the device and show both ports' settings and rate figures; with --json, as a
                 configuration file that apply takes
  diff           load the device and show each setting FILE names that differs from the device's, as
                 "a.rate  9600 -> 38400"; values are compared as values (009600 is 9600, a is 0A). Nothing is
                 written. With --all, every TQ-73 found, each under its port and serial number
  set            load the device, change the named settings, check all of them as the window does, write
                 the settings commands whose values change in the window's order (all four with --force), and
                 read back what was written (GBRTx, GXCHx); nothing to change writes nothing
  apply          the same with the settings a configuration file names; what it does not name keeps the
                 device's value. With --all, to every TQ-73 found, up to 16 at once: GINF goes to each
                 port with USB in its label, the settings only to the TQ-73s; one line per port, then
                 one that counts them: set, already matched, failed, no answer, skipped. With --undo, each
                 device gets the settings that the latest line of RECEIPT that wrote (or may have written)
                 to it found it with (by its serial number, else by its port); a device the receipt has no
                 such line for is refused, and a line that is no receipt line is skipped with a warning
  watch          a production line: applies FILE to every TQ-73 present and to each plugged in afterwards, as
                 apply --all does, several at once, one line per device as it is done and a running count. A
                 device is known by its USB serial number (else its hardware id, else its port) and done once
                 per run, unless --again; one that failed is tried again when plugged in again. Ends after
                 --count N devices, or on Ctrl-C once the devices at work are done, with a summary line

Options:
  -p, --port PORT    the port: )" +
           std::string(PortNameHelp()) + R"(. Without it,
                     the first port whose label has USB; set and apply then need it when there is more than one
  --probe            list: ask the ports for GINF (this writes to them)
  --all              diff and apply: every TQ-73 found
  --all-ports        list --probe, diff --all, apply --all and watch: ask every port, not only those with USB in
                     the label
  --expect N         apply --all: fail (status 10) unless at least N TQ-73s were set or already matched
  --count N          watch: end after N devices
  --again            watch: do a device again each time it is plugged in
  --force            set, apply and watch: write all four settings commands, whatever changes
  --no-verify        set, apply and watch: do not read back what was written; the device's OK is taken as done
  --receipt RECEIPT  set, apply and watch: a journal, a JSON line at a time, each made durable before going on.
                     A device about to be written gets a "writing" line (time, port, serial number, firmware,
                     the settings before, the commands about to go) before the first command; every device
                     tried gets a "done" line (the time and the port as --json gives it: outcome, status,
                     message, the commands written, one that got no answer, whether they read back, the
                     settings before and after). before and after are
                     configuration files: jq .before gives the file that undoes a line. RECEIPT must be a
                     regular file; when a line cannot be written, the device is left alone and no other is
                     started (status 3)
  --undo RECEIPT     apply: put back what RECEIPT recorded as before, instead of a FILE
  --json             JSON for scripts, each document with its "format" and "version": list a list of the ports;
                     get a configuration file that apply takes; diff, set and apply a document with the status,
                     the counts and each port (its names, outcome, status, message, differences, and the
                     settings before and after), printed once ports are looked for, whatever became of them;
                     watch a JSON line per device, as such a port, and one when it ends. The manual gives each
                     kind's JSON Schema
  --trace            every line sent and received, on standard error
  -h, --help         show this help
  --version          show the version

SETTING is PORT.NAME=VALUE, PORT a or b: rate (200 to 1000000), data (8 or 7), parity (N, O or E),
stop (1 or 2), flow (N, H for RTS-CTS, S for Xon-Xoff), xon and xoff (00 to FF, hexadecimal).
Example: tq73ctl set a.rate=38400 a.parity=E b.flow=H

A production line in two commands: save the settings of a reference device, then set each TQ-73 plugged in:
  tq73ctl get -p PORT --json > ref.json
  tq73ctl watch --receipt line.jsonl ref.json

Know before you write, prove after, and keep the way back:
  tq73ctl diff new.json                          what apply would change
  tq73ctl apply --receipt receipt.jsonl new.json  write it, read it back, record before and after
  tq73ctl apply --undo receipt.jsonl             put back what was there

Exit status:
)" + StatusHelp() +
           R"(diff --all, apply --all and watch count a port as a TQ-73 that failed when it answers as one but is not done, when
its USB identity names a TQ-73 but it does not answer as one, and when it cannot be opened; a port with no
TQ-73 named or answering is "no answer" or "skipped" and does not count. They end with the worst status among
them, worst first: 6, 9, 8, 7, 5, 3, then 10 and 4 (no TQ-73 found), then 1; 0 when every TQ-73 found was set
(or matched).

The manual: /usr/share/tq73set/manual/index.html (on Windows, TQ-73set.chm beside the program).
)";
}
