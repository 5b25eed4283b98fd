// The one file that includes CLI11, which is slow to compile: the commands' definitions made into its App.
#include "cli/command_line.h"

#include "cli/help.h"
#include "text/version.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxDevices = 9999;

// The command a subcommand is; none for the program's App.
const CommandDefinition* DefinitionOf(const CLI::App* app) {
    for (const CommandDefinition* command : Commands()) {
        if (app->get_parent() != nullptr && app->get_name() == command->name) {
            return command;
        }
    }
    return nullptr;
}

// The help of the program, or of the command the App is.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        const CommandDefinition* command = DefinitionOf(app);
        return command != nullptr ? CommandHelp(*command) : ProgramHelp();
    }
};

// A PORT or a RECEIPT: a name, never empty.
const CLI::Validator
    kNotEmpty([](const std::string& text) { return text.empty() ? std::string("needs a value") : std::string(); }, "");

// A number of devices: digits alone (not 0x10, nor 010 as eight), 1 to kMaxDevices.
const CLI::Validator kDeviceCount(
    [](std::string& text) {
        const bool digits = !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == text.npos;
        if (!digits || std::stoi(text) < 1) {
            return fmt::format("needs a number of devices, 1 to {}", kMaxDevices);
        }
        text = std::to_string(std::stoi(text));
        return std::string();
    },
    "");

CLI::Option* AddOption(CLI::App& app, const OptionDefinition& definition, Options& options) {
    const std::string names(definition.names);
    if (const auto* flag = std::get_if<bool Options::*>(&definition.field)) {
        // CLI11's negated flag: "!--no-verify" sets its field to false.
        return app.add_flag(definition.clears ? "!" + names : names, options.**flag);
    }
    if (const auto* text = std::get_if<std::optional<std::string> Options::*>(&definition.field)) {
        return app
            .add_option_function<std::string>(names,
                                              [&options, field = *text](const std::string& v) { options.*field = v; })
            ->type_name(std::string(definition.value))
            ->check(kNotEmpty);
    }
    const auto field = std::get<std::optional<int> Options::*>(definition.field);
    return app.add_option_function<int>(names, [&options, field](int count) { options.*field = count; })
        ->type_name(std::string(definition.value))
        ->transform(kDeviceCount);
}

// The command's options, their rules and its operands, in a subcommand of `app`.
void AddCommand(CLI::App& app, const CommandDefinition& command, Options& options, CommandLine& line) {
    CLI::App* sub = app.add_subcommand(std::string(command.name));
    sub->callback([&line, &command] { line.command = &command; });
    std::map<const OptionDefinition*, CLI::Option*> added;
    for (const OptionDefinition* definition : command.options) {
        added[definition] = AddOption(*sub, *definition, options);
    }
    for (const OptionRule& rule : command.rules) {
        if (rule.kind == OptionRule::Kind::Needs) {
            added[rule.first]->needs(added[rule.second]);
        } else {
            added[rule.first]->excludes(added[rule.second]);
        }
    }
    if (!command.operands.name.empty()) {
        CLI::Option* operands = sub->add_option(std::string(command.operands.name), options.arguments);
        operands->expected(1, command.operands.many ? CLI::detail::expected_max_vector_size : 1);
        if (command.operands.instead != nullptr) {
            operands->excludes(added[command.operands.instead]);
        } else {
            operands->required();
        }
    }
}

// Why the command's operands are missing: neither they nor the option that takes their place were given.
std::string MissingOperands(const CommandDefinition& command, const Options& options) {
    const OptionDefinition* instead = command.operands.instead;
    if (instead == nullptr || !options.arguments.empty() ||
        options.*std::get<std::optional<std::string> Options::*>(instead->field)) {
        return "";
    }
    return fmt::format("{} or {}", command.operands.name, OptionLabel(*instead));
}

// "--probe goes with list": for an option the command line gave to a command that does not take it.
std::string OptionOfOtherCommands(std::span<const char* const> args, const CommandDefinition* chosen) {
    const auto takes = [](const CommandDefinition& command, std::string_view name) {
        return std::ranges::any_of(command.options, [&](const OptionDefinition* o) { return OptionNamed(*o, name); });
    };
    for (const std::string_view arg : args) {
        const std::string_view name = arg.substr(0, arg.find('='));
        if (!name.starts_with("-") || (chosen != nullptr && takes(*chosen, name))) {
            continue;
        }
        std::vector<std::string_view> takers;
        for (const CommandDefinition* command : Commands()) {
            if (takes(*command, name)) {
                takers.push_back(command->name);
            }
        }
        if (!takers.empty()) {
            return fmt::format("{} goes with {}", name, fmt::join(takers, ", "));
        }
    }
    return "";
}

// The arguments with the command first. CLI11 takes a command's options only after the command, and tq73ctl takes
// them on either side (`tq73ctl -p ttyACM0 get`).
std::vector<std::string> CommandFirst(std::span<const char* const> args) {
    std::vector<std::string> line(args.begin(), args.end());
    const auto takesValue = [](std::string_view name) {
        return std::ranges::any_of(Commands(), [&](const CommandDefinition* command) {
            return std::ranges::any_of(command->options, [&](const OptionDefinition* o) {
                return !o->value.empty() && OptionNamed(*o, name);
            });
        });
    };
    for (std::size_t i = 0; i < line.size() && line[i] != "--"; ++i) {
        if (!line[i].starts_with("-") || line[i] == "-") {
            std::rotate(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i),
                        line.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        i += takesValue(line[i]) ? 1 : 0;
    }
    return line;
}

// The commands the App is given: the one the arguments begin with, once CommandFirst has put it first, alone when no
// other argument is a command's name; every command otherwise (none named, or more than one word that could be).
// Each command's options cost CLI11 most of the program's start, and a command line reads the same with only the
// command it names.
std::vector<const CommandDefinition*> CommandsToDefine(const std::vector<std::string>& line) {
    const auto named = [](std::string_view word) {
        return std::ranges::find(Commands(), word, &CommandDefinition::name);
    };
    if (line.empty() || named(line.front()) == Commands().end() ||
        std::any_of(line.begin() + 1, line.end(),
                    [&](const std::string& word) { return named(word) != Commands().end(); })) {
        return {Commands().begin(), Commands().end()};
    }
    return {*named(line.front())};
}

} // namespace

CommandLine ReadCommandLine(std::span<const char* const> args) {
    CommandLine line;
    CLI::App app(std::string(kProgramSummary), "tq73ctl");
    app.formatter(std::make_shared<HelpFormatter>());
    // CLI11 would take /p for -p on Windows, where a path may begin with a slash.
    app.allow_windows_style_options(false);
    // --trace, --help and --version go anywhere, before or after the command.
    app.fallthrough();
    app.set_help_flag(std::string(option::kHelpNames));
    app.set_version_flag(std::string(option::kVersionNames), TQ73_VERSION);
    app.add_flag(std::string(option::kTrace.names), line.options.trace);
    app.require_subcommand(0, 1);
    std::vector<std::string> reversed = CommandFirst(args);
    for (const CommandDefinition* command : CommandsToDefine(reversed)) {
        AddCommand(app, *command, line.options, line);
    }
    // CLI11's parse of a vector takes the arguments from its back, as a stack: the last argument first.
    std::ranges::reverse(reversed);
    try {
        app.parse(reversed);
        if (line.command == nullptr) {
            std::vector<std::string_view> names;
            for (const CommandDefinition* command : Commands()) {
                names.push_back(command->name);
            }
            throw CLI::RequiredError(
                fmt::format("a command ({} or {})", fmt::join(names.begin(), names.end() - 1, ", "), names.back()));
        }
        if (const std::string missing = MissingOperands(*line.command, line.options); !missing.empty()) {
            throw CLI::RequiredError(missing);
        }
        line.ask = CommandLine::Ask::Run;
    } catch (const CLI::CallForHelp&) {
        line = {CommandLine::Ask::Help, nullptr, {}, app.help()};
    } catch (const CLI::CallForVersion&) {
        line = {CommandLine::Ask::Version, nullptr, {}, fmt::format("tq73ctl {}\n", TQ73_VERSION)};
    } catch (const CLI::ParseError& error) {
        const std::vector<CLI::App*> chosen = app.get_subcommands();
        const CommandDefinition* command = chosen.empty() ? nullptr : DefinitionOf(chosen.front());
        // An option of another command, whatever CLI11 made of what followed it, is what is wrong.
        std::string why = OptionOfOtherCommands(args, command);
        if (why.empty()) {
            why = error.what();
            std::replace(why.begin(), why.end(), '\n', ' ');
        }
        line = {CommandLine::Ask::Refused,
                nullptr,
                {},
                fmt::format("{}\nTry 'tq73ctl{}{} --help'.\n", why, command != nullptr ? " " : "",
                            command != nullptr ? command->name : "")};
    }
    return line;
}
