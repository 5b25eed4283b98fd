#pragma once

#include "cli/options.h"
#include "jobs/exit_status.h"
#include "ports/refresh_port_list.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// An option of tq73ctl: how it is written, what the help says of it and the field of Options it sets.
struct OptionDefinition {
    // As CLI11 takes them: "-p,--port".
    std::string_view names;
    // Its value's name in the help ("PORT"); empty for a flag.
    std::string_view value;
    // "{workers}" in it stands for the number of ports asked at once.
    std::string_view help;
    std::variant<bool Options::*, std::optional<std::string> Options::*, std::optional<int> Options::*> field;
    // A flag that turns its field off rather than on.
    bool clears = false;
};

// The options the commands share; which command takes which is said by the command (CommandDefinition).
namespace option {
inline constexpr OptionDefinition kPort{
    "-p,--port", "PORT",
    "the port. Without it, the port with USB in its label; get and diff take the first of several and say so, set "
    "and apply refuse to guess among several, and with none every command ends with status 4",
    &Options::port};
inline constexpr OptionDefinition kProbe{
    "--probe", "",
    "ask each port with USB in its label for GINF (this writes to it), up to {workers} at once, and show what answered "
    "(a TQ-73: firmware, hardware id; or why not) and the names that stay with the device (USB serial number, "
    "/dev/serial/by-id/ link)",
    &Options::probe};
inline constexpr OptionDefinition kAll{"--all", "", "every TQ-73 found, up to {workers} at once", &Options::all};
inline constexpr OptionDefinition kAllPorts{"--all-ports", "", "ask every port, not only those with USB in the label",
                                            &Options::allPorts};
inline constexpr OptionDefinition kExpect{
    "--expect", "N",
    "fail (status 10) unless at least N TQ-73s were set or already matched (with --undo, or had nothing to undo)",
    &Options::expect};
inline constexpr OptionDefinition kCount{
    "--count", "N",
    "end once N TQ-73s have been begun on and are done, whatever became of them; a device done before in this "
    "run, and a port that failed before it answered as a TQ-73, are not counted",
    &Options::count};
inline constexpr OptionDefinition kAgain{"--again", "", "do a device again each time it is plugged in",
                                         &Options::again};
inline constexpr OptionDefinition kForce{"--force", "", "write all four settings commands, whatever changes",
                                         &Options::force};
inline constexpr OptionDefinition kNoVerify{
    "--no-verify", "", "do not read back what was written; the device's OK is taken as done", &Options::verify, true};
inline constexpr OptionDefinition kReceipt{
    "--receipt", "RECEIPT",
    "a journal, a JSON line at a time, each made durable before going on. A device about to be written gets a "
    "\"writing\" line (time, port, serial number, firmware, the settings before, the commands about to go) before "
    "the first command; every device tried gets a \"done\" line (the time and the port as --json gives it: "
    "outcome, status, message, the commands written, one that got no answer, whether they read back, the "
    "settings before and after). before and after are configuration files: jq .before gives the file that undoes "
    "a line. RECEIPT must be a regular file; when a line cannot be written, the device is left alone and no other "
    "is started (status 3)",
    &Options::receipt};
inline constexpr OptionDefinition kUndo{
    "--undo", "RECEIPT",
    "instead of a FILE: each device gets the settings that the latest line of RECEIPT that wrote (or may have "
    "written) to it found it with (by its serial number, else by its port). A port named with -p that the receipt "
    "has no such line for is refused (status 3); with --all, a TQ-73 whose lines wrote nothing to it is \"nothing "
    "to undo\" and one the receipt has no line for is \"not in this receipt\": each is loaded, written nothing, "
    "and no failure. A line that is no receipt line is skipped with a warning",
    &Options::undo};
inline constexpr OptionDefinition kJson{
    "--json", "",
    "JSON for scripts, each document with its \"format\" and \"version\": list a list of the ports; get a "
    "configuration file that apply takes; diff, set and apply a document with the status, the counts and each "
    "port (its names, outcome, status, message, differences, and the settings before and after), printed once "
    "ports are looked for, whatever became of them; watch a JSON line per device, as such a port, and one when it "
    "ends. The manual gives each kind's JSON Schema",
    &Options::json};
// Every command takes it, and --help; the program alone takes --version.
inline constexpr OptionDefinition kTrace{"--trace", "", "every line sent and received, on standard error",
                                         &Options::trace};
inline constexpr std::string_view kHelpNames = "-h,--help";
inline constexpr std::string_view kVersionNames = "--version";
} // namespace option

// Between two options of one command: the first goes only with the second, or never with it.
struct OptionRule {
    enum class Kind { Needs, Excludes };
    const OptionDefinition* first;
    Kind kind;
    const OptionDefinition* second;
};

// What a command takes after its options: "FILE", one; "SETTING", one or more.
struct Operands {
    std::string_view name;
    bool many = false;
    // An option that takes the operand's place (apply --undo RECEIPT).
    const OptionDefinition* instead = nullptr;
};

// A command of tq73ctl: what its command line takes, what its help says and what it runs.
struct CommandDefinition {
    std::string_view name;
    std::string_view description;
    std::span<const OptionDefinition* const> options;
    std::span<const OptionRule> rules;
    // None when its name is empty.
    Operands operands;
    // Command lines worth showing, each with what it does.
    std::span<const std::string_view> examples;
    ExitStatus (*run)(const Options& options, const PortEnumeration& enumerate);
};

// Every command, in the help's order.
std::span<const CommandDefinition* const> Commands();
