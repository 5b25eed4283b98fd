// tq73ctl diff.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/one_or_all.h"

namespace diff_command {

// These are the options diff accepts. Help lists them in this order and reads its usage lines from
// them and from the rules.
constexpr const OptionDefinition* kOptions[] = {&option::kPort, &option::kAll, &option::kAllPorts, &option::kJson};
// --all-ports goes only with --all, and --all is never used with -p. Help turns the Needs rule
// into "with --all" and the Excludes rule into a usage line of its own.
constexpr OptionRule kRules[] = {{&option::kAllPorts, OptionRule::Kind::Needs, &option::kAll},
                                 {&option::kAll, OptionRule::Kind::Excludes, &option::kPort}};
// Each example gives the command, two blanks, then what it does; help splits it at those two
// blanks.
constexpr std::string_view kExamples[] = {"diff new.json  what apply would change"};

ExitStatus Diff(const Options& options, const PortEnumeration& enumerate) {
    ExitStatus refusal = ExitStatus::Ok;
    // The settings come from the FILE operand. When PrepareJob declines, it leaves the exit status
    // in `refusal` and no device is asked.
    const std::optional<PreparedJob> prepared = PrepareJob(options, Job::Action::Diff, SettingsFrom::File, refusal);
    return prepared ? RunOneOrAll(options, enumerate, prepared->job) : refusal;
}

} // namespace diff_command

// The description is wrapped by help under the command's name.
extern constinit const CommandDefinition kDiffCommand{
    .name = "diff",
    .description = "load the device and show each setting FILE names that differs from the device's, as "
                   "\"a.rate  9600 -> 38400\"; values are compared as values (009600 is 9600, a is 0A). Nothing is "
                   "written. With --all, every TQ-73 found, each under its port and serial number",
    .options = diff_command::kOptions,
    .rules = diff_command::kRules,
    .operands = {"FILE"},
    .examples = diff_command::kExamples,
    .run = diff_command::Diff,
};
