/*
 * Turns named settings into settings commands for a loaded device, writes the ones that change and
 * checks what the device then reports. WriteSettings first refuses a loaded value that cannot be
 * written back. It then applies the settings to panels built from the load and lets PlanApply
 * check them. It compares the result with the load and empties unchanged commands unless forced.
 * What remains goes out through ApplyToDevice and is optionally read back. The device's state is
 * then rebuilt from the replies, or from what was sent, and any setting that reads back otherwise
 * is reported.
 */
#include "cli/write_settings.h"

#include "cli/output.h"
#include "device/apply_to_device.h"
#include "device/read_back.h"
#include "protocol/apply_settings.h"
#include "text/showable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// The panels the named settings make of the loaded device. Every value was checked before the port was
// opened, so none is refused here.
std::array<PanelInput, 2> WantedPanels(const DeviceState& state, const std::vector<Setting>& settings) {
    // Starting from the loaded values means a setting that is not named keeps the device's value,
    // so only named settings can differ.
    std::array<PanelInput, 2> panels = InputFromDevice(state.lines, state.characters);
    for (const Setting& setting : settings) {
        std::string error;
        ApplySetting(panels, setting, error);
    }
    return panels;
}

std::vector<Difference> DifferencesOf(const DeviceState& state, const std::array<PanelInput, 2>& wanted) {
    std::vector<Difference> differences;
    for (const DevicePort port : kDevicePorts) {
        const std::size_t p = Index(port);
        const PanelInput device = InputOf(state.lines[p], state.characters[p]);
        for (const SettingField field : DifferingFields(device, wanted[p])) {
            // The comparison is made on panel values by DifferingFields; both sides are turned
            // into text only for showing.
            differences.push_back({port, field, DeviceText(ReportedValue(state.lines[p], state.characters[p], field)),
                                   ShowableText(PanelValue(wanted[p], field))});
        }
    }
    return differences;
}

// Empties the commands that carry no change, so that they are not sent.
void KeepChanged(ApplyCommands& commands, const std::vector<Difference>& differences) {
    for (const DevicePort port : kDevicePorts) {
        // changes(true) asks whether any difference on this port is a line field, and
        // changes(false) whether any is a character. For example, when only a.parity differs, line
        // A is kept and characters A, line B and characters B are emptied.
        const auto changes = [&](bool line) {
            return std::ranges::any_of(
                differences, [&](const Difference& d) { return d.port == port && IsLineField(d.field) == line; });
        };
        if (!changes(true)) {
            commands.line[Index(port)].clear();
        }
        if (!changes(false)) {
            commands.characters[Index(port)].clear();
        }
    }
}

// The commands to send, in sending order: line A, line B, characters A, characters B, the empty ones left out.
std::vector<std::string> InSendingOrder(const ApplyCommands& commands) {
    std::vector<std::string> sent;
    // This must match the order ApplyToDevice sends in, since WriteSettings takes the first
    // applied.accepted of these as the commands the device accepted.
    for (const std::string& command :
         {commands.line[0], commands.line[1], commands.characters[0], commands.characters[1]}) {
        if (!command.empty()) {
            sent.push_back(command);
        }
    }
    return sent;
}

// "the device accepted SBRTA, SBRTB and no more: ...".
std::string Accepted(const std::vector<std::string>& accepted) {
    std::string names;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        // Only the part before the first comma is shown; a command with no comma shows whole, as
        // find then gives npos and substr takes it all.
        names += (i == 0 ? "" : ", ") + accepted[i].substr(0, accepted[i].find(','));
    }
    return accepted.empty()
               ? "the device accepted none of the commands sent"
               : "the device accepted " + names + " and no more: the rest of its settings are as they were";
}

// The device after writes that all went through: what it reported back for what was read back, what it was
// sent (and the rate error its answer gave) for what was not.
DeviceState After(const DeviceState& before, const ApplyCommands& sent, const AppliedSettings& applied,
                  const ReadBack& readBack) {
    // Starting from the load means a port with nothing sent and nothing read back keeps its loaded
    // values. A part that was sent but not read back is rebuilt from the values sent, with the
    // rate error from the device's answer.
    DeviceState after = before;
    for (const DevicePort port : kDevicePorts) {
        const std::size_t p = Index(port);
        if (readBack.lines[p]) {
            after.lines[p] = *readBack.lines[p];
        } else if (!sent.line[p].empty()) {
            const auto value = [&](SettingField field) { return SentValue(sent, port, field); };
            after.lines[p] = {value(SettingField::Rate), value(SettingField::Data), value(SettingField::Parity),
                              value(SettingField::Stop), value(SettingField::Flow), applied.rateErrors[p]};
        }
        if (readBack.characters[p]) {
            after.characters[p] = *readBack.characters[p];
        } else if (!sent.characters[p].empty()) {
            after.characters[p] = {SentValue(sent, port, SettingField::Xon), SentValue(sent, port, SettingField::Xoff)};
        }
    }
    return after;
}

// Each setting written that the device reports otherwise: "a.parity: wrote E, the device reports N".
std::vector<std::string> Mismatches(const DeviceState& after, const ApplyCommands& sent,
                                    const std::array<PanelInput, 2>& wanted) {
    std::vector<std::string> mismatches;
    for (const DevicePort port : kDevicePorts) {
        const std::size_t p = Index(port);
        // Every field of both ports is compared with what was wanted. This also covers fields that
        // force rewrote unchanged.
        const PanelInput reported = InputOf(after.lines[p], after.characters[p]);
        for (const SettingField field : DifferingFields(reported, wanted[p])) {
            mismatches.push_back(SettingName(port, field) + ": wrote " + ShowableText(SentValue(sent, port, field)) +
                                 ", the device reports " +
                                 DeviceText(ReportedValue(after.lines[p], after.characters[p], field)));
        }
    }
    return mismatches;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        // No separator goes before the first part: {"a", "b"} gives "a; b".
        joined += (joined.empty() ? "" : "; ") + part;
    }
    return joined;
}

} // namespace

std::vector<Difference> Differences(const DeviceState& state, const std::vector<Setting>& settings) {
    // The same comparison WriteSettings makes, without a plan or a link, for callers that only
    // show what a write would change.
    return DifferencesOf(state, WantedPanels(state, settings));
}

std::string DifferenceLine(const Difference& difference) {
    return SettingName(difference.port, difference.field) + "  " + difference.device + " -> " + difference.wanted;
}

nlohmann::ordered_json DifferencesJson(const std::vector<Difference>& differences) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Difference& difference : differences) {
        list.push_back({{"setting", SettingName(difference.port, difference.field)},
                        {"device", difference.device},
                        {"file", difference.wanted}});
    }
    return list;
}

WriteOutcome WriteSettings(DeviceLink& link, const DeviceState& before, const std::vector<Setting>& settings,
                           const WriteChoices& choices) {
    WriteOutcome outcome;
    const std::array<PanelInput, 2> loaded = InputFromDevice(before.lines, before.characters);
    // Runs before any planning, so such a device gets no command at all; only the first such
    // setting is named in the message.
    if (const std::vector<std::string> unshowable = UnshowableSettings(loaded, settings); !unshowable.empty()) {
        outcome.status = ExitStatus::ValueRefused;
        outcome.message = "the device reports " + unshowable.front() +
                          " with a code that cannot be written back; name it, as in " + unshowable.front() + "=...";
        return outcome;
    }
    const std::array<PanelInput, 2> wanted = WantedPanels(before, settings);
    // PlanApply checks both panels together; a refusal stops here, before anything is sent.
    ApplyPlan plan = PlanApply(wanted);
    if (plan.Refused()) {
        outcome.status = ExitStatus::ValueRefused;
        outcome.message = plan.refusal;
        return outcome;
    }
    // Kept in the outcome even when a later step fails, so a caller can still show what was meant
    // to change.
    outcome.differences = DifferencesOf(before, wanted);
    // With force all four commands stay, even those that change nothing, and so are sent and read
    // back too.
    if (!choices.force) {
        KeepChanged(plan.commands, outcome.differences);
    }
    const std::vector<std::string> sent = InSendingOrder(plan.commands);
    // Nothing to change: the load is the state, and it counts as verified without any exchange.
    if (sent.empty()) {
        outcome.verified = true;
        outcome.after = before;
        return outcome;
    }
    AppliedSettings applied;
    const Result written = ApplyToDevice(link, plan.commands, applied);
    // accepted counts commands in sending order, the same order as sent. With three sent and the
    // third failing, accepted is 2, and written holds the first two.
    outcome.written.assign(sent.begin(), sent.begin() + applied.accepted);
    if (Failed(written)) {
        outcome.status = StatusOf(link.LastFailure());
        outcome.message = Accepted(outcome.written);
        return outcome;
    }
    ReadBack readBack;
    // The read-back runs only with verify; without it, After rebuilds the written parts from the
    // values sent.
    if (choices.verify && Failed(ReadBackApplied(link, plan.commands, readBack))) {
        outcome.status = StatusOf(link.LastFailure());
        outcome.message = "every command was accepted, but reading the settings back failed";
        return outcome;
    }
    // Reached only once every write went through, which is what After assumes.
    outcome.after = After(before, plan.commands, applied, readBack);
    if (choices.verify) {
        const std::vector<std::string> mismatches = Mismatches(*outcome.after, plan.commands, wanted);
        // With --no-verify, verified stays false while the status stays Ok.
        outcome.verified = mismatches.empty();
        if (!mismatches.empty()) {
            outcome.status = ExitStatus::ReadBackDiffers;
            outcome.message = Joined(mismatches);
        }
    }
    return outcome;
}
