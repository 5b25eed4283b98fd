// tq73ctl apply.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/one_or_all.h"

namespace apply_command {

constexpr const OptionDefinition* kOptions[] = {&option::kPort,     &option::kAll,     &option::kAllPorts,
                                                &option::kExpect,   &option::kJson,    &option::kForce,
                                                &option::kNoVerify, &option::kReceipt, &option::kUndo};
// --all-ports and --expect are accepted only together with --all, and --all and --port exclude
// each other.
constexpr OptionRule kRules[] = {{&option::kAllPorts, OptionRule::Kind::Needs, &option::kAll},
                                 {&option::kExpect, OptionRule::Kind::Needs, &option::kAll},
                                 {&option::kAll, OptionRule::Kind::Excludes, &option::kPort}};
constexpr std::string_view kExamples[] = {
    "apply --receipt receipt.jsonl new.json  write it, read it back, record before and after",
    "apply --undo receipt.jsonl  put back what was there",
    "apply --all --expect 10 ref.json  every TQ-73 found, ten of them"};

// PrepareJob yields nothing when it refuses and leaves the status to return in `refusal`, which
// starts at Ok. Otherwise RunOneOrAll runs the prepared job with these options and this port
// enumeration.
ExitStatus Apply(const Options& options, const PortEnumeration& enumerate) {
    ExitStatus refusal = ExitStatus::Ok;
    const std::optional<PreparedJob> prepared = PrepareJob(options, Job::Action::Apply, SettingsFrom::File, refusal);
    return prepared ? RunOneOrAll(options, enumerate, prepared->job) : refusal;
}

} // namespace apply_command

// Because of constinit, this definition is constant-initialized. Its pointers into the tables
// above are therefore set before any dynamic initialization that might read it.
extern constinit const CommandDefinition kApplyCommand{
    .name = "apply",
    .description =
        "the same as set with the settings a configuration file names; what it does not name keeps the device's "
        "value. With --all, to every TQ-73 found: GINF goes to each port with USB in its label, the settings only "
        "to the TQ-73s; one line per port, then one that counts them: set, already matched, failed, no answer, "
        "skipped (with --undo also nothing to undo and not in this receipt). With --undo, back to what a receipt "
        "recorded",
    .options = apply_command::kOptions,
    .rules = apply_command::kRules,
    .operands = {"FILE", false, &option::kUndo},
    .examples = apply_command::kExamples,
    .run = apply_command::Apply,
};
