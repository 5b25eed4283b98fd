/*
 * Builds the program's help and each command's help from the command and option definitions. The
 * parts are usage lines derived from option rules, commands and options with their descriptions,
 * operand notes, examples and exit statuses. Wrapped does all the layout, filling words into lines
 * of at most kWidth columns with a hanging indent. It never breaks at a blank made into
 * kHeldBlank, which Usage uses to keep bracketed groups whole. ProgramHelp gathers every command's
 * options once, with the commands that take each. CommandHelp shows one command, with each
 * option's condition instead.
 */
#include "cli/help.h"

#include "jobs/exit_status.h"
#include "jobs/worker_pool.h"
#include "ports/port_name.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace {

// kWidth is the widest a help line may be, counted in bytes.
constexpr std::size_t kWidth = 100;
// Command descriptions start here, after "  " and the command's name.
constexpr std::size_t kCommandColumn = 9;
// Option help starts here, after "  " and the option's label; a longer label puts the help on the
// next line.
constexpr std::size_t kOptionColumn = 21;

// The parts of `text` between the `separator`s. (std::views::split is out of reach: clang 14 cannot compile
// libstdc++ 12's.)
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // "a,b,,c" split at ',' gives "a", "b", "", "c"; text without the separator gives itself as
    // the one part.
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// A blank that Wrapped does not break a line at.
constexpr char kHeldBlank = '\x01';

// `text` after `lead`, in lines of at most kWidth columns, each after the first indented to `column`. Words two
// blanks apart stay together ("a.rate  9600").
std::string Wrapped(std::string_view lead, std::string_view text, std::size_t column) {
    std::string held(text);
    // The search resumes where the pair was replaced. So in three blanks only the first two are
    // held, and the third can still break a line.
    for (std::size_t at = held.find("  "); at != std::string::npos; at = held.find("  ", at)) {
        held.replace(at, 2, 2, kHeldBlank);
    }
    std::string out(lead);
    if (!lead.empty()) {
        // A lead as wide as the column or wider ends its own line and the text starts on the next.
        // For example, "  -p, --port PORT" (17) pads 4 blanks to reach column 21.
        if (lead.size() >= column) {
            out += '\n';
        }
        out.append(lead.size() < column ? column - lead.size() : column, ' ');
    }
    // With no newline, rfind gives npos and npos + 1 wraps to 0, so the line starts at the
    // beginning.
    std::size_t lineStart = out.rfind('\n') + 1;
    bool first = true;
    for (const std::string_view word : Split(held, ' ')) {
        // The width counts the blank before the word. The first word is never moved, so a lead
        // followed by a long word can run past kWidth.
        if (!first && out.size() - lineStart + 1 + word.size() > kWidth) {
            out += '\n';
            lineStart = out.size();
            out.append(column, ' ');
        } else if (!first) {
            out += ' ';
        }
        out += word;
        first = false;
    }
    std::ranges::replace(out, kHeldBlank, ' ');
    return out + "\n";
}

// The option's help with the figures the code decides.
std::string HelpOf(const OptionDefinition& option) {
    std::string help(option.help);
    constexpr std::string_view kWorkers = "{workers}";
    // Only the first "{workers}" is replaced.
    if (const std::size_t at = help.find(kWorkers); at != std::string::npos) {
        help.replace(at, kWorkers.size(), std::to_string(kMaxWorkers));
    }
    return help;
}

std::string_view LongName(const OptionDefinition& option) {
    // For "-p,--port" this gives "--port". A name without a comma gives the whole name, since npos
    // + 1 wraps to 0.
    return option.names.substr(option.names.rfind(',') + 1);
}

bool Takes(const CommandDefinition& command, const OptionDefinition& option) {
    // Options are matched by address, not by name.
    return std::ranges::find(command.options, &option) != command.options.end();
}

// "with --all: ", for an option that goes with another of the command's.
std::string Condition(const CommandDefinition& command, const OptionDefinition& option) {
    for (const OptionRule& rule : command.rules) {
        // The first Needs rule for the option decides the condition.
        if (rule.first == &option && rule.kind == OptionRule::Kind::Needs) {
            return fmt::format("with {}", LongName(*rule.second));
        }
    }
    return "";
}

// "list --probe, diff --all: ", the commands that take an option that not every command takes.
std::string TakenBy(const OptionDefinition& option) {
    std::vector<std::string> takers;
    for (const CommandDefinition* command : Commands()) {
        if (Takes(*command, option)) {
            const std::string condition = Condition(*command, option);
            // substr(5) drops "with ", so --all-ports taken under diff's --all reads "diff --all".
            takers.push_back(condition.empty() ? std::string(command->name)
                                               : fmt::format("{} {}", command->name, condition.substr(5)));
        }
    }
    // The prefix is left out when every command takes the option.
    return takers.size() == Commands().size() ? "" : fmt::format("{}: ", fmt::join(takers, ", "));
}

// "-p PORT", "--all": an option as a usage line writes it, by its first name.
std::string UsageName(const OptionDefinition& option) {
    const std::string_view name = option.names.substr(0, option.names.find(','));
    // The first name is the short one, followed by the value name, e.g. "-p PORT".
    return option.value.empty() ? std::string(name) : fmt::format("{} {}", name, option.value);
}

// The option of a rule of the command that `option` is the first of: what it needs, or what it excludes.
const OptionDefinition* RuleOf(const CommandDefinition& command, const OptionDefinition& option,
                               OptionRule::Kind kind) {
    for (const OptionRule& rule : command.rules) {
        // The first rule of that kind for the option wins.
        if (rule.first == &option && rule.kind == kind) {
            return rule.second;
        }
    }
    return nullptr;
}

// "[--all-ports] [--expect N]": the options of the command that go only with `option`, each in brackets.
std::string Followers(const CommandDefinition& command, const OptionDefinition& option) {
    std::string text;
    for (const OptionDefinition* follower : command.options) {
        if (RuleOf(command, *follower, OptionRule::Kind::Needs) == &option) {
            // Followers of followers nest inside the same bracket, so a chain of options needing
            // one another stays one group.
            text += fmt::format(" [{}{}]", UsageName(*follower), Followers(command, *follower));
        }
    }
    return text;
}

// The command's other options, each in brackets with those that go only with it: all but `left` and those that
// go only with another option.
std::string Others(const CommandDefinition& command, std::initializer_list<const OptionDefinition*> left) {
    std::string text;
    for (const OptionDefinition* option : command.options) {
        // Options that need another are left out here; they appear inside their leader's brackets
        // through Followers.
        if (option != nullptr && std::ranges::find(left, option) == left.end() &&
            RuleOf(command, *option, OptionRule::Kind::Needs) == nullptr) {
            text += fmt::format(" [{}{}]", UsageName(*option), Followers(command, *option));
        }
    }
    return text;
}

std::string Usage(std::span<const CommandDefinition* const> commands) {
    std::string text;
    for (const CommandDefinition* command : commands) {
        for (const std::string& usage : UsageLines(*command)) {
            // Later lines start with seven blanks, the width of "Usage: ", so every "tq73ctl"
            // aligns.
            const std::string lead = fmt::format("{}tq73ctl {}", text.empty() ? "Usage: " : "       ", command->name);
            // Broken between bracketed groups only.
            std::string held(usage);
            int depth = 0;
            // `depth` counts bracket nesting, so every blank inside a group, nested ones included,
            // is held. Continuation lines indent one past the lead, under the first option.
            for (std::size_t i = 0; i < held.size(); ++i) {
                depth += held[i] == '[' ? 1 : held[i] == ']' ? -1 : 0;
                held[i] = held[i] == ' ' && depth > 0 ? kHeldBlank : held[i];
            }
            text += Wrapped(lead, held, lead.size() + 1);
        }
    }
    return text;
}

std::string Examples(std::span<const CommandDefinition* const> commands) {
    std::vector<std::pair<std::string, std::string_view>> lines;
    std::size_t width = 0;
    for (const CommandDefinition* command : commands) {
        for (const std::string_view example : command->examples) {
            const std::size_t gap = example.find("  ");
            // Each example is split at its first two blanks. `width` is the longest command part
            // plus two, so all descriptions start in one column.
            lines.emplace_back(fmt::format("  tq73ctl {}", example.substr(0, gap)), example.substr(gap + 2));
            width = std::max(width, lines.back().first.size() + 2);
        }
    }
    std::string text = "\nExamples:\n";
    for (const auto& [line, what] : lines) {
        text += Wrapped(line, what, width);
    }
    return text;
}

std::string OperandsText(bool port, std::string_view operands) {
    std::string text;
    if (port) {
        // An empty lead with column 0 fills plain lines from the left margin.
        text += Wrapped("", fmt::format("PORT is {}.", PortNameHelp()), 0);
    }
    // Only the SETTING and FILE operands have a note; any other operand name adds none.
    if (operands == "SETTING") {
        text += Wrapped("",
                        "SETTING is PORT.NAME=VALUE, PORT a or b: rate (200 to 1000000), data (8 or 7), parity (N, O "
                        "or E), stop (1 or 2), flow (N, H for RTS-CTS, S for Xon-Xoff), xon and xoff (00 to FF, "
                        "hexadecimal).",
                        0);
    }
    if (operands == "FILE") {
        text += Wrapped("",
                        "FILE is a configuration file, as get --json writes it; apply, diff and watch take the "
                        "settings it names and keep the device's others.",
                        0);
    }
    return text;
}

// "6, 9, 8, 7, 5, 3, then 10 and 4 (no TQ-73 found), then 1": the statuses a batch ends with, in the order Worse
// ranks them: a port's failures, then what the batch as a whole came to, then a difference.
std::string WorstFirstText() {
    const auto numbers = [](std::initializer_list<ExitStatus> statuses) {
        std::vector<std::string> texts;
        // The order comes from WorstFirst; each status is shown by its exit number.
        for (const ExitStatus status : WorstFirst(statuses)) {
            texts.push_back(std::to_string(static_cast<int>(status)));
        }
        return texts;
    };
    const std::vector<std::string> failures =
        numbers({ExitStatus::File, ExitStatus::CannotOpen, ExitStatus::ExchangeFailed, ExitStatus::NotTq73,
                 ExitStatus::ValueRefused, ExitStatus::ReadBackDiffers});
    const std::vector<std::string> wholes = numbers({ExitStatus::TooFew, ExitStatus::NoPort});
    // Differs is always named last, after the whole-batch statuses.
    return fmt::format("{}, then {} (no TQ-73 found), then {}", fmt::join(failures, ", "), fmt::join(wholes, " and "),
                       static_cast<int>(ExitStatus::Differs));
}

std::string Statuses(bool batch) {
    std::string text = "\nExit status:\n" + StatusHelp();
    // The batch paragraph is added only for commands that work on many ports.
    if (batch) {
        text += '\n';
        text += Wrapped("",
                        "diff --all, apply --all and watch count a port as a TQ-73 that failed when it answers as one "
                        "but is not done, when its USB identity names a TQ-73 but it does not answer as one, and when "
                        "it cannot be opened; a port with no TQ-73 named or answering is \"no answer\" or \"skipped\" "
                        "and does not count. They end with the worst status among them, worst first: " +
                            WorstFirstText() + "; 0 when every TQ-73 found was set (or matched).",
                        0);
    }
    return text + "\nThe manual: /usr/share/tq73set/manual/index.html (on Windows, TQ-73set.chm beside the program).\n";
}

std::string CommonOptions(std::string_view help) {
    // --trace and --help close every option list; only the text for --help differs.
    return Wrapped("  " + OptionLabel(option::kTrace), option::kTrace.help, kOptionColumn) +
           Wrapped("  -h, --help", help, kOptionColumn);
}

} // namespace

std::vector<std::string> UsageLines(const CommandDefinition& command) {
    // An option that excludes another (--all, which excludes -p) begins a line of its own, as does the option that
    // takes the operands' place (--undo RECEIPT), with the choice between the two others after it.
    const OptionDefinition* alone = nullptr;
    // With several Excludes rules, the last one decides the separate line.
    const OptionDefinition* excluded = nullptr;
    for (const OptionRule& rule : command.rules) {
        if (rule.kind == OptionRule::Kind::Excludes) {
            alone = rule.first;
            excluded = rule.second;
        }
    }
    const OptionDefinition* instead = command.operands.instead;
    const std::string operands = command.operands.name.empty()
                                     ? ""
                                     : fmt::format(" {}{}", command.operands.name, command.operands.many ? "..." : "");
    // The first line holds every option except the one that stands alone and the one that replaces
    // the operands.
    std::vector<std::string> lines{Others(command, {alone, instead}) + operands};
    if (alone != nullptr) {
        // For diff this gives "--all [--all-ports] [--json] FILE", with -p left out because --all
        // excludes it.
        lines.push_back(UsageName(*alone) + Followers(command, *alone) + Others(command, {alone, excluded, instead}) +
                        operands);
    }
    if (instead != nullptr) {
        // With both kinds, the operands' replacement offers the choice "[-p PORT | --all …]" and
        // takes no operands itself.
        const std::string choice = alone != nullptr ? fmt::format(" [{} | {}{}]", UsageName(*excluded),
                                                                  UsageName(*alone), Followers(command, *alone))
                                                    : "";
        lines.push_back(UsageName(*instead) + choice + Others(command, {alone, excluded, instead}));
    }
    for (std::string& line : lines) {
        // Others begins each group with a blank, so a line that starts with one loses it.
        line.erase(0, line.starts_with(' ') ? 1 : 0);
    }
    return lines;
}

std::string OptionLabel(const OptionDefinition& option) {
    std::string label;
    for (const std::string_view name : Split(option.names, ',')) {
        // "-p,--port" becomes "-p, --port", followed by the value name when there is one.
        label += fmt::format("{}{}", label.empty() ? "" : ", ", name);
    }
    return option.value.empty() ? label : fmt::format("{} {}", label, option.value);
}

bool OptionNamed(const OptionDefinition& option, std::string_view name) {
    const std::vector<std::string_view> names = Split(option.names, ',');
    return std::ranges::find(names, name) != names.end();
}

std::string ProgramHelp() {
    std::string text = Usage(Commands()) + Wrapped("", kProgramSummary, 0) + "\nCommands:\n";
    std::vector<const OptionDefinition*> options;
    for (const CommandDefinition* command : Commands()) {
        text += Wrapped("  " + std::string(command->name), command->description, kCommandColumn);
        for (const OptionDefinition* option : command->options) {
            if (std::ranges::find(options, option) == options.end()) {
                options.push_back(option);
            }
        }
    }
    // -p first, --json last, the others as the commands name them.
    std::ranges::stable_sort(options, {}, [](const OptionDefinition* o) {
        return o == &option::kPort ? 0 : o == &option::kJson ? 2 : 1;
    });
    text += "\nOptions:\n";
    for (const OptionDefinition* option : options) {
        // Program help prefixes each option with the commands that take it, via TakenBy.
        text += Wrapped("  " + OptionLabel(*option), TakenBy(*option) + HelpOf(*option), kOptionColumn);
    }
    text += CommonOptions("show this help; tq73ctl COMMAND --help shows one command's") +
            Wrapped("  --version", "show the version", kOptionColumn);
    text += '\n';
    text += OperandsText(true, "SETTING") + OperandsText(false, "FILE");
    return text + Examples(Commands()) + Statuses(true);
}

std::string CommandHelp(const CommandDefinition& command) {
    const CommandDefinition* const one[] = {&command};
    std::string text = Usage(one) + "\n" + Wrapped("", command.description, 0) + "\nOptions:\n";
    for (const OptionDefinition* option : command.options) {
        const std::string condition = Condition(command, *option);
        // One command's help uses the option's condition ("with --all: ") in place of TakenBy's
        // list.
        text += Wrapped("  " + OptionLabel(*option), (condition.empty() ? "" : condition + ": ") + HelpOf(*option),
                        kOptionColumn);
    }
    text += CommonOptions("show this help") + "\n" + OperandsText(Takes(command, option::kPort), command.operands.name);
    // The batch exit statuses are shown for a command that takes --all or --count.
    return text + Examples(one) + Statuses(Takes(command, option::kAll) || Takes(command, option::kCount));
}
