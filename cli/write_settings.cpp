#include "cli/write_settings.h"

namespace {

constexpr const char* kWriteCommands[] = {"SBRTA", "SBRTB", "SXCHA", "SXCHB"};

std::string Accepted(int count) {
    std::string names;
    for (int i = 0; i < count; ++i) {
        names += (i == 0 ? "" : ", ") + std::string(kWriteCommands[i]);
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
        outcome.accepted = Accepted(outcome.applied.accepted);
    }
    return outcome;
}
