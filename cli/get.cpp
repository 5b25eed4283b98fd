// tq73ctl get.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/one_or_all.h"

namespace get_command {

// get takes only -p and --json. With no --all it always works on one port.
constexpr const OptionDefinition* kOptions[] = {&option::kPort, &option::kJson};
constexpr std::string_view kExamples[] = {"get -p PORT --json > ref.json  save a device's settings as a file"};

ExitStatus Get(const Options& options, const PortEnumeration& enumerate) {
    ExitStatus refusal = ExitStatus::Ok;
    // get names no settings to compare or write, so it asks for none; a refusal from PrepareJob is
    // the exit status.
    const std::optional<PreparedJob> prepared = PrepareJob(options, Job::Action::Get, SettingsFrom::None, refusal);
    return prepared ? RunOneOrAll(options, enumerate, prepared->job) : refusal;
}

} // namespace get_command

// No rules, since neither option depends on the other, and no operands.
extern constinit const CommandDefinition kGetCommand{
    .name = "get",
    .description = "identify the device and show both ports' settings and rate figures; with --json, as a "
                   "configuration file that apply takes",
    .options = get_command::kOptions,
    .rules = {},
    .operands = {},
    .examples = get_command::kExamples,
    .run = get_command::Get,
};
