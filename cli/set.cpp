// tq73ctl set.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/one_or_all.h"

namespace set_command {

// The options set accepts. The command definition below hands them on together with the operands.
constexpr const OptionDefinition* kOptions[] = {&option::kPort, &option::kJson, &option::kForce, &option::kNoVerify,
                                                &option::kReceipt};
// Each example is a command line, two spaces, then what it does.
constexpr std::string_view kExamples[] = {"set a.rate=38400 a.parity=E b.flow=H  change three settings"};

// PrepareJob reads the settings from the words given (SettingsFrom::Words) into an apply job. When
// it cannot, it returns nothing and leaves in refusal the status to end with, so refusal is
// returned only then. Otherwise RunOneOrAll runs the job, and its status is the command's.
ExitStatus Set(const Options& options, const PortEnumeration& enumerate) {
    ExitStatus refusal = ExitStatus::Ok;
    const std::optional<PreparedJob> prepared = PrepareJob(options, Job::Action::Apply, SettingsFrom::Words, refusal);
    return prepared ? RunOneOrAll(options, enumerate, prepared->job) : refusal;
}

} // namespace set_command

extern constinit const CommandDefinition kSetCommand{
    .name = "set",
    .description = "load the device, change the named settings, check all of them as the window does, write the "
                   "settings commands whose values change in the window's order (all four with --force), and "
                   "read back what was written (GBRTx, GXCHx); nothing to change writes nothing",
    .options = set_command::kOptions,
    .rules = {},
    .operands = {"SETTING", true},
    .examples = set_command::kExamples,
    .run = set_command::Set,
};
