// The command line as CLI11 reads it from the commands' definitions, and the help made from them.

#include "cli/command_line.h"
#include "cli/help.h"
#include "tests/support/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using Ask = CommandLine::Ask;

// One command line and what must come of it. A non-empty refusal means the line must be refused;
// otherwise command is the command that must run, or "help" or "version".
struct OptionsCase {
    const char* name;
    std::vector<const char*> args;
    // The command run, or what is asked instead.
    std::string command;
    Options options;
    // A word of the refusal; empty when the line is accepted.
    std::string refusal;
    // gtest calls this to print a case by its name in failure messages.
    friend void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLines : public testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLines, AreReadOrRefusedWithTheReasonOnOneLine) {
    const OptionsCase& c = GetParam();
    // The arguments start after the program's name: the first is a command or an option.
    const CommandLine line = ReadCommandLine(c.args);
    if (!c.refusal.empty()) {
        ASSERT_EQ(line.ask, Ask::Refused);
        EXPECT_THAT(line.text, testing::HasSubstr(c.refusal));
        // A refusal must be one line of reason, then a pointer to the program's or a command's
        // help, such as "Try 'tq73ctl apply --help'."; MatchesRegex matches the whole text, not a
        // part.
        EXPECT_THAT(line.text, testing::MatchesRegex("[^\n]+\nTry 'tq73ctl( [a-z]+)? --help'[.]\n"));
    } else if (c.command == "help" || c.command == "version") {
        EXPECT_EQ(line.ask, c.command == "help" ? Ask::Help : Ask::Version);
    } else {
        ASSERT_EQ(line.ask, Ask::Run) << line.text;
        EXPECT_EQ(line.command->name, c.command);
        // Options are compared whole. Fields a case leaves out of its designated initializer keep
        // their defaults, so each case spells out only what its line changes.
        EXPECT_EQ(line.options, c.options);
    }
}

// A refusal case names only a word or phrase of the reason, matched with HasSubstr. For example,
// "1 to 9999" is what --count takes, so 0, 0x10 and 10000 are refused, while 010 is read as
// decimal 10.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLines,
    testing::Values(
        OptionsCase{"List", {"list"}, "list", {}, ""},
        OptionsCase{"ListJson", {"list", "--json"}, "list", {.json = true}, ""},
        OptionsCase{
            "ListProbeAllPorts", {"list", "--all-ports", "--probe"}, "list", {.probe = true, .allPorts = true}, ""},
        OptionsCase{"ApplyAllJson",
                    {"apply", "--all", "--json", "known.json"},
                    "apply",
                    {.json = true, .all = true, .arguments = {"known.json"}},
                    ""},
        OptionsCase{"ProbeOnlyLists", {"get", "--probe"}, "", {}, "--probe goes with list"},
        OptionsCase{"AllOnlyDiffsAndApplies", {"set", "--all", "a.rate=9600"}, "", {}, "--all goes with diff, apply"},
        OptionsCase{"DiffAllJson",
                    {"diff", "--all", "--all-ports", "--json", "known.json"},
                    "diff",
                    {.json = true, .all = true, .allPorts = true, .arguments = {"known.json"}},
                    ""},
        OptionsCase{"DiffNeedsOneFile", {"diff", "-p", "ttyACM0"}, "", {}, "FILE is required"},
        OptionsCase{
            "DiffWritesNothing", {"diff", "--force", "known.json"}, "", {}, "--force goes with set, apply, watch"},
        OptionsCase{"DiffHasNoExpect", {"diff", "--all", "--expect", "2", "known.json"}, "", {}, "--expect goes with"},
        OptionsCase{"SetForcedUnverifiedWithAReceipt",
                    {"set", "--force", "--no-verify", "--receipt", "r.jsonl", "a.rate=9600"},
                    "set",
                    {.force = true, .verify = false, .receipt = "r.jsonl", .arguments = {"a.rate=9600"}},
                    ""},
        OptionsCase{"ReceiptNeedsAFile", {"set", "a.rate=9600", "--receipt"}, "", {}, "RECEIPT missing"},
        OptionsCase{"UndoAll", {"apply", "--undo", "r.jsonl", "--all"}, "apply", {.all = true, .undo = "r.jsonl"}, ""},
        OptionsCase{"UndoTakesNoFile", {"apply", "--undo", "r.jsonl", "known.json"}, "", {}, "--undo excludes FILE"},
        OptionsCase{"ApplyNeedsAFileOrUndo", {"apply", "--all"}, "", {}, "FILE or --undo RECEIPT"},
        OptionsCase{"WatchCountingAgain",
                    {"watch", "--count", "10", "--again", "--all-ports", "--receipt", "r.jsonl", "ref.json"},
                    "watch",
                    {.allPorts = true, .receipt = "r.jsonl", .count = 10, .again = true, .arguments = {"ref.json"}},
                    ""},
        OptionsCase{"CountIsDecimal",
                    {"watch", "--count", "010", "ref.json"},
                    "watch",
                    {.count = 10, .arguments = {"ref.json"}},
                    ""},
        OptionsCase{"WatchTakesNoPort", {"watch", "-p", "ttyACM0", "ref.json"}, "", {}, "-p goes with"},
        OptionsCase{
            "CountOnlyWatches", {"apply", "--all", "--count", "2", "ref.json"}, "", {}, "--count goes with watch"},
        OptionsCase{"CountNeedsANumber", {"watch", "--count", "0", "ref.json"}, "", {}, "1 to 9999"},
        OptionsCase{"CountIsNoHexadecimal", {"watch", "--count", "0x10", "ref.json"}, "", {}, "1 to 9999"},
        OptionsCase{"CountHasFourDigits", {"watch", "--count", "10000", "ref.json"}, "", {}, "1 to 9999"},
        OptionsCase{"UndoOnlyApplies", {"set", "--undo", "r.jsonl", "a.rate=9600"}, "", {}, "--undo goes with apply"},
        OptionsCase{"ApplyAllTakesNoPort", {"apply", "--all", "-p", "ttyACM0", "known.json"}, "", {}, "excludes"},
        OptionsCase{"AllPortsNeedsProbe", {"list", "--all-ports"}, "", {}, "--all-ports requires --probe"},
        OptionsCase{"ExpectNeedsAll", {"apply", "--expect", "2", "known.json"}, "", {}, "--expect requires --all"},
        OptionsCase{
            "ApplyJson", {"apply", "--json", "known.json"}, "apply", {.json = true, .arguments = {"known.json"}}, ""},
        OptionsCase{"TraceBeforeTheCommand",
                    {"--trace", "get", "-p", "/dev/ttyUSB0"},
                    "get",
                    {.trace = true, .port = "/dev/ttyUSB0"},
                    ""},
        OptionsCase{"TraceAfterIt", {"get", "--trace"}, "get", {.trace = true}, ""},
        OptionsCase{"OptionsBeforeTheCommand",
                    {"-p", "ttyACM0", "--json", "apply", "--receipt", "r.jsonl", "known.json"},
                    "apply",
                    {.json = true, .receipt = "r.jsonl", .port = "ttyACM0", .arguments = {"known.json"}},
                    ""},
        OptionsCase{"APortNamedLikeACommand", {"--port", "list", "get"}, "get", {.port = "list"}, ""},
        OptionsCase{"SetSettings",
                    {"set", "a.rate=38400", "--port", "ttyACM0", "b.flow=H"},
                    "set",
                    {.port = "ttyACM0", .arguments = {"a.rate=38400", "b.flow=H"}},
                    ""},
        OptionsCase{"ApplyFile", {"apply", "known.json"}, "apply", {.arguments = {"known.json"}}, ""},
        OptionsCase{"HelpWins", {"set", "--help", "--bogus"}, "help", {}, ""},
        OptionsCase{"Version", {"get", "--version"}, "version", {}, ""},
        OptionsCase{"Nothing", {}, "", {}, "a command (list, get, diff, set, apply or watch) is required"},
        OptionsCase{"UnknownCommand", {"write"}, "", {}, "write"},
        OptionsCase{"UnknownOption", {"get", "--fast"}, "", {}, "--fast"},
        OptionsCase{"NoWindowsStyleOption", {"get", "/p", "COM5"}, "", {}, "/p"},
        OptionsCase{"PortWithoutName", {"get", "-p"}, "", {}, "PORT missing"},
        OptionsCase{"EmptyPort", {"get", "-p", ""}, "", {}, "--port: needs a value"},
        OptionsCase{"ListTakesNoPort", {"list", "-p", "ttyACM0"}, "", {}, "-p goes with get, diff, set, apply"},
        OptionsCase{
            "SetJson", {"set", "--json", "a.rate=9600"}, "set", {.json = true, .arguments = {"a.rate=9600"}}, ""},
        OptionsCase{"SetNeedsASetting", {"set"}, "", {}, "SETTING"},
        OptionsCase{"ApplyNeedsOneFile", {"apply", "a.json", "b.json"}, "", {}, "FILE"},
        OptionsCase{"GetTakesNoArgument", {"get", "ttyACM0"}, "", {}, "ttyACM0"}),
    CaseName());

// The options a text names: "-p", "--all-ports".
std::set<std::string> OptionsNamed(const std::string& text) {
    // An option counts only at the start or after whitespace, '[', '|' or '('. So "[--probe
    // [--all-ports]]" gives --probe and --all-ports, while a hyphen inside a word such as
    // "re-read" is not taken.
    static const std::regex kOption(R"((^|[\s\[|(])(--?[a-z][a-z-]*))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption); it != std::sregex_iterator(); ++it) {
        // Group 2 leaves out the character before the option; the set drops repeats.
        names.insert((*it)[2]);
    }
    return names;
}

// Each name an option answers to, and whether it is one of `command`'s.
std::set<std::string> NamesOf(const CommandDefinition& command) {
    std::set<std::string> names;
    for (const OptionDefinition* option : command.options) {
        // The names string is split at each comma, so every name of every option is in the set.
        std::stringstream all{std::string(option->names)};
        for (std::string name; std::getline(all, name, ',');) {
            names.insert(name);
        }
    }
    return names;
}

// Set difference: names less each member of left. names is taken by value, so the caller's set is
// untouched.
std::set<std::string> Without(std::set<std::string> names, const std::set<std::string>& left) {
    for (const std::string& name : left) {
        names.erase(name);
    }
    return names;
}

// Each command's usage lines, as its help and the manual page's synopsis say them.
TEST(CommandHelp, UsageLinesAreMadeFromTheOptionsAndTheirRules) {
    // Each command's lines in order; wanted.at throws for a command missing here, which fails the
    // test.
    const std::map<std::string_view, std::vector<std::string>> wanted = {
        {"list", {"[--probe [--all-ports]] [--json]"}},
        {"get", {"[-p PORT] [--json]"}},
        {"diff", {"[-p PORT] [--json] FILE", "--all [--all-ports] [--json] FILE"}},
        {"set", {"[-p PORT] [--json] [--force] [--no-verify] [--receipt RECEIPT] SETTING..."}},
        {"apply",
         {"[-p PORT] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE",
          "--all [--all-ports] [--expect N] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE",
          "--undo RECEIPT [-p PORT | --all [--all-ports] [--expect N]] [--json] [--force] [--no-verify] "
          "[--receipt RECEIPT]"}},
        {"watch", {"[--all-ports] [--count N] [--again] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE"}},
    };
    for (const CommandDefinition* command : Commands()) {
        // The whole vector is compared, so the number and order of a command's lines count too.
        EXPECT_EQ(UsageLines(*command), wanted.at(command->name)) << command->name;
    }
}

// The words of a usage line with every bracket taken, and the first side of `a | b` or the second: "-p PORT" with
// a port, "FILE" with a file.
std::vector<std::string> Instance(std::string usage, bool second) {
    // Only the first " | " is resolved. Its enclosing brackets are found by scanning outward with
    // a depth count, so bracketed parts nested on either side are skipped.
    if (const std::size_t bar = usage.find(" | "); bar != std::string::npos) {
        std::size_t open = bar;
        // Walks left from the bar to the '[' that opens the choice: a ']' passed raises the depth
        // and its '[' lowers it. In "--undo RECEIPT [-p PORT | --all ...]" the walk passes "PORT"
        // and "-p", then stops at the '[' at depth 0.
        for (int depth = 0; usage[open] != '[' || depth > 0; --open) {
            depth += usage[open] == ']' ? 1 : usage[open] == '[' && depth > 0 ? -1 : 0;
        }
        std::size_t close = bar;
        // Walks right to the matching ']'. In "| --all [--all-ports] [--expect N]]", each inner
        // '[' raises the depth to 1 and its ']' brings it back to 0, so the walk stops at the
        // final ']'.
        for (int depth = 0; usage[close] != ']' || depth > 0; ++close) {
            depth += usage[close] == '[' ? 1 : usage[close] == ']' && depth > 0 ? -1 : 0;
        }
        // The second side runs from after " | " up to the ']'; the first side from after the '['
        // up to the space before the bar.
        const std::string side =
            second ? usage.substr(bar + 3, close - bar - 3) : usage.substr(open + 1, bar - open - 1);
        // The bracketed choice, brackets included, becomes the chosen side: either "-p PORT" or
        // "--all [--all-ports] [--expect N]".
        usage.replace(open, close - open + 1, side);
    }
    // Every bracket left is dropped, so each optional part is given.
    std::erase(usage, '[');
    std::erase(usage, ']');
    const std::string& text = usage;
    const std::map<std::string, std::string> values = {
        {"PORT", "ttyACM0"}, {"N", "2"}, {"RECEIPT", "r.jsonl"}, {"FILE", "ref.json"}, {"SETTING...", "a.rate=9600"}};
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // Placeholders take sample values; option names and any other words stay as they are.
        words.push_back(values.contains(word) ? values.at(word) : word);
    }
    return words;
}

// Whatever a usage line shows is a command line the command takes, every option given and either side of a
// choice.
TEST(CommandHelp, EveryUsageLineIsTaken) {
    for (const CommandDefinition* command : Commands()) {
        for (const std::string& usage : UsageLines(*command)) {
            for (const bool second : {false, true}) {
                // A line without a choice gives the same words in both passes.
                std::vector<std::string> words = Instance(usage, second);
                // The command name goes first; args points into words, which outlives the call to
                // ReadCommandLine.
                words.insert(words.begin(), std::string(command->name));
                std::vector<const char*> args;
                for (const std::string& word : words) {
                    args.push_back(word.c_str());
                }
                const CommandLine line = ReadCommandLine(args);
                // Every option a line shows, given all at once, must still be accepted.
                EXPECT_EQ(line.ask, Ask::Run) << command->name << " " << usage << ": " << line.text;
            }
        }
    }
}

TEST(CommandHelp, NamesTheCommandsOwnOptionsAndNoOthers) {
    for (const CommandDefinition* command : Commands()) {
        SCOPED_TRACE(command->name);
        // All of a command's usage lines are joined into one text, for the option names in it.
        std::string usage;
        for (const std::string& line : UsageLines(*command)) {
            usage += line + "\n";
        }
        const std::set<std::string> own = NamesOf(*command);
        // -p and --port are one option; a usage line names it once.
        EXPECT_THAT(Without(OptionsNamed(usage), own), testing::IsEmpty()) << "named but not taken";
        for (const OptionDefinition* option : command->options) {
            // Each defined option must appear in some usage line under at least one of its names.
            EXPECT_TRUE(std::ranges::any_of(own,
                                            [&](const std::string& name) {
                                                return OptionNamed(*option, name) && OptionsNamed(usage).contains(name);
                                            }))
                << option->names << " is taken but in no usage line";
        }
        // The full help may name other options only from this fixed set; any other option name
        // that is not the command's own fails.
        EXPECT_THAT(Without(OptionsNamed(CommandHelp(*command)), own),
                    testing::IsSubsetOf(std::set<std::string>{"--trace", "-h", "--help", "--json", "--all", "--undo",
                                                              "--count", "--again", "--probe", "--expect"}))
            << "the help names options of other commands only in the texts they share";
    }
}

TEST(CommandHelp, FitsInAHundredColumns) {
    // The program's help and each command's help are checked line by line. size() counts bytes, so
    // a line with multi-byte UTF-8 characters counts more than its columns.
    std::vector<std::string> helps = {ProgramHelp()};
    for (const CommandDefinition* command : Commands()) {
        helps.push_back(CommandHelp(*command));
    }
    for (const std::string& help : helps) {
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 100u) << line;
        }
    }
}

TEST(ProgramHelp, NamesEveryOptionAndEveryStatus) {
    const std::string help = ProgramHelp();
    // The options every command takes, plus every name of each command's own options; merge moves
    // each command's names in.
    std::set<std::string> every = {"--trace", "-h", "--help", "--version"};
    for (const CommandDefinition* command : Commands()) {
        // The help must show each command as "tq73ctl NAME " with a space after it.
        EXPECT_THAT(help, testing::HasSubstr("tq73ctl " + std::string(command->name) + " "));
        every.merge(NamesOf(*command));
    }
    // The check is equality, so the program help names each of these options and no other.
    EXPECT_EQ(OptionsNamed(help), every);
    for (int status = 0; status <= static_cast<int>(ExitStatus::Internal); ++status) {
        // Each status from 0 up to Internal needs a line of two spaces, the number, one or more
        // spaces, then a lowercase word, such as "  0  ok" would give.
        EXPECT_THAT(help, testing::ContainsRegex("\n  " + std::to_string(status) + " +[a-z]"));
    }
}

} // namespace
