#include "cli/write_settings.h"

namespace {

// The command words of the first `count` commands in sending order: "SBRTA, SBRTB".
std::string Accepted(const ApplyCommands& commands, int count) {
    const std::string sent[] = {commands.line[0], commands.line[1], commands.characters[0], commands.characters[1]};
    std::string names;
    for (int i = 0; i < count; ++i) {
        names += (i == 0 ? "" : ", ") + sent[i].substr(0, sent[i].find(','));
    }
    return count == 0 ? "the device accepted none of the four commands"
                      : "the device accepted " + names + " and no more: the rest of its settings are as they were";
}

} // namespace

WriteOutcome WriteSettings(DeviceLink& link, const DeviceState& state, const std::vector<Setting>& settings) {
    WriteOutcome outcome;
    std::array<PanelInput, 2> panels = InputFromDevice(state.lines, state.characters);
    if (const std::vector<std::string> unshowable = UnshowableSettings(panels, settings); !unshowable.empty()) {
        outcome.refusal = "the device reports " + unshowable.front() +
                          " with a code that cannot be written back; name it, as in " + unshowable.front() + "=...";
        outcome.result = kResultFail;
        return outcome;
    }
    // Every code was checked before the port was opened, so none is refused here.
    for (const Setting& setting : settings) {
        std::string error;
        ApplySetting(panels, setting, error);
    }
    const ApplyPlan plan = PlanApply(panels);
    if (plan.Refused()) {
        outcome.refusal = plan.refusal;
        outcome.result = kResultFail;
        return outcome;
    }
    outcome.result = ApplyToDevice(link, plan.commands, outcome.applied);
    if (Failed(outcome.result)) {
        outcome.accepted = Accepted(plan.commands, outcome.applied.accepted);
    }
    return outcome;
}
