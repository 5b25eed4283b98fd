/*
 * Turns named settings into the commands that change a loaded device, then sends them. PlanWrite
 * lays the settings over the device's own values to get the wanted panels, refuses what cannot be
 * written, lists the differences and, unless forced, clears commands for parts that do not change.
 * SendPlan sends those commands and sorts any failure into a refused command, a reply lacking
 * fields or a command in doubt. Otherwise it builds what the device now holds from what was read
 * back or sent, and lists mismatches when verifying.
 */
#include "jobs/write_settings.h"

#include "device/apply_to_device.h"
#include "device/read_back.h"
#include "jobs/system_text.h"
#include "link/comm_timeouts.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"
#include "text/showable_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace {

// The panels the named settings make of the loaded device. Every value was checked before the port was
// opened, so none is refused here.
std::array<PanelInput, 2> WantedPanels(const DeviceState& state, const std::vector<Setting>& settings) {
    // Because it starts from the device's own values, a setting that is not named keeps what the
    // device reports. The error text of each setting is left unread.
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
            // The device's side goes through DeviceText and the wanted side through ShowableText,
            // so both can be printed as they are.
            differences.push_back({port, field, DeviceText(ReportedValue(state.lines[p], state.characters[p], field)),
                                   ShowableText(PanelValue(wanted[p], field))});
        }
    }
    return differences;
}

void KeepChanged(ApplyCommands& commands, const std::vector<Difference>& differences) {
    for (const DevicePort port : kDevicePorts) {
        // Says whether any difference on this port is a line field (true) or a character field
        // (false). For example, if only a.parity differs, port A's line command is kept and the
        // other three are cleared.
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

std::vector<std::string> InSendingOrder(const ApplyCommands& commands) {
    std::vector<std::string> sent;
    // The line commands of port indices 0 and 1 come before the character commands. Dropping the
    // empty ones makes the count the device accepted an index into this list.
    std::ranges::copy_if(std::array{commands.line[0], commands.line[1], commands.characters[0], commands.characters[1]},
                         std::back_inserter(sent), [](const std::string& command) { return !command.empty(); });
    return sent;
}

// "SBRTA" of "SBRTA,9600,8,N,1,N".
std::string CommandWord(const std::string& command) {
    // With no comma, find gives npos and the whole command is its word.
    return command.substr(0, command.find(','));
}

// "SBRTA, SBRTB".
std::string Words(const std::vector<std::string>& commands) {
    std::vector<std::string> words(commands.size());
    std::ranges::transform(commands, words.begin(), CommandWord);
    return fmt::format("{}", fmt::join(words, ", "));
}

// After the device refused a command: "the device accepted SBRTA, SBRTB and no more: ...".
std::string Accepted(const std::vector<std::string>& accepted) {
    return accepted.empty()
               ? "the device accepted none of the commands sent"
               : "the device accepted " + Words(accepted) + " and no more: the rest of its settings are as they were";
}

// The device answered with an error number: the command had no effect. Anything else (no answer in time, a
// reply cut short or too long, the port failing) leaves open whether it was carried out.
bool RefusedByDevice(const Report& failure) {
    // Time-outs have their own kind, and the exchange's codes for a command too long, a reply too
    // long or an empty reply start at kCommandTooLong. So only a device's error number falls in
    // this range.
    return failure.kind == Report::Kind::ExchangeFailed && !failure.systemCode && failure.code >= 0 &&
           failure.code < exchange_code::kCommandTooLong;
}

// What the device holds after a command that got no answer, when it still answers: read once a late reply has
// had a time-out more to come (SendCommand discards what came). None when that cannot be trusted.
std::optional<DeviceState> ReadAfterDoubt(DeviceLink& link, const DeviceState& before) {
    // Waiting one read time-out lets a late reply arrive, so SendCommand's discard drops it
    // instead of taking it for the reply to these reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(CommTimeouts{}.ReadTotalTimeoutConstant));
    auto settings = ReadSettingsNamingTheirPorts(link);
    if (!settings) {
        return std::nullopt;
    }
    // Starting from `before` carries over every member besides the two that are replaced.
    DeviceState after = before;
    after.lines = std::move(settings->first);
    after.characters = std::move(settings->second);
    return after;
}

// The device after writes that all went through: what it reported back for what was read back, what it was
// sent (and the rate error its answer gave) for what was not.
DeviceState After(const DeviceState& before, const ApplyCommands& sent, const AppliedSettings& applied,
                  const ReadBack& readBack) {
    DeviceState after = before;
    for (const DevicePort port : kDevicePorts) {
        const std::size_t p = Index(port);
        // Per port and kind, the read-back value comes first; otherwise the values sent, with the
        // rate error from the device's answer; otherwise, when nothing was sent, the value from
        // before.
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
        const PanelInput reported = InputOf(after.lines[p], after.characters[p]);
        // Uses the same DifferingFields that found the plan's differences, so values are compared
        // in the same way.
        for (const SettingField field : DifferingFields(reported, wanted[p])) {
            mismatches.push_back(SettingName(port, field) + ": wrote " + ShowableText(SentValue(sent, port, field)) +
                                 ", the device reports " +
                                 DeviceText(ReportedValue(after.lines[p], after.characters[p], field)));
        }
    }
    return mismatches;
}

} // namespace

std::vector<Difference> Differences(const DeviceState& state, const std::vector<Setting>& settings) {
    return DifferencesOf(state, WantedPanels(state, settings));
}

std::string DifferenceLine(const Difference& difference) {
    return SettingName(difference.port, difference.field) + "  " + difference.device + " -> " + difference.wanted;
}

WritePlan PlanWrite(const DeviceState& before, const std::vector<Setting>& settings, bool force) {
    WritePlan plan;
    const std::array<PanelInput, 2> loaded = InputFromDevice(before.lines, before.characters);
    // Checked before the wanted panels are built. The refusal names only the first such setting
    // and asks for a value to be given to it.
    if (const std::vector<std::string> unshowable = UnshowableSettings(loaded, settings); !unshowable.empty()) {
        plan.status = ExitStatus::ValueRefused;
        plan.refusal = "the device reports " + unshowable.front() +
                       " with a code that cannot be written back; name it, as in " + unshowable.front() + "=...";
        return plan;
    }
    plan.wanted = WantedPanels(before, settings);
    ApplyPlan apply = PlanApply(plan.wanted);
    // PlanApply checks both ports' panels together. Its refusal text is passed on unchanged, and
    // the plan carries no commands.
    if (apply.Refused()) {
        plan.status = ExitStatus::ValueRefused;
        plan.refusal = apply.refusal;
        return plan;
    }
    plan.differences = DifferencesOf(before, plan.wanted);
    plan.commands = std::move(apply.commands);
    // With force, all four commands stay, even for a part whose values do not change.
    if (!force) {
        KeepChanged(plan.commands, plan.differences);
    }
    // An empty `sent` means nothing changes, and SendPlan is not to be given such a plan.
    plan.sent = InSendingOrder(plan.commands);
    return plan;
}

WriteOutcome SendPlan(DeviceLink& link, const DeviceState& before, const WritePlan& plan, bool verify) {
    WriteOutcome outcome;
    AppliedSettings applied;
    const Result written = ApplyToDevice(link, plan.commands, applied);
    const std::size_t accepted = static_cast<std::size_t>(applied.accepted);
    // `applied.accepted` counts the commands accepted from the start of the sending order. For
    // example, 2 accepted out of three sent makes `written` the first two.
    outcome.written.assign(plan.sent.begin(), plan.sent.begin() + static_cast<std::ptrdiff_t>(accepted));
    if (Failed(written)) {
        const Report failure = *link.LastFailure();
        outcome.failure = failure;
        outcome.status = StatusOf(failure);
        // The message says every command was accepted before the short reply, so this case is
        // tested first. It names the port whose line command's reply lacked fields.
        if (applied.shortReply) {
            outcome.message = "every command was accepted, but the reply to " +
                              CommandWord(plan.commands.line[Index(*applied.shortReply)]) + " lacks its fields";
        } else if (RefusedByDevice(failure)) {
            outcome.message = Accepted(outcome.written);
        } else {
            // Any other failure leaves the command at index `accepted` in doubt. With one command
            // accepted, plan.sent[1] is the unanswered one.
            outcome.unanswered = plan.sent[accepted];
            // The device is read again; when that fails, the message says its settings are
            // unknown.
            outcome.after = ReadAfterDoubt(link, before);
            outcome.message = (outcome.written.empty() ? "" : "the device accepted " + Words(outcome.written) + "; ") +
                              CommandWord(outcome.unanswered) + " got no answer and may have been carried out" +
                              (outcome.after ? "" : "; what the device holds now is unknown");
        }
        return outcome;
    }
    ReadBack readBack;
    // A failed read-back leaves `after` unset and `verified` false, even though every command was
    // accepted.
    if (verify && Failed(ReadBackApplied(link, plan.commands, readBack))) {
        outcome.failure = link.LastFailure();
        outcome.status = StatusOf(link.LastFailure());
        outcome.message = "every command was accepted, but reading the settings back failed";
        return outcome;
    }
    outcome.after = After(before, plan.commands, applied, readBack);
    if (verify) {
        const std::vector<std::string> mismatches = Mismatches(*outcome.after, plan.commands, plan.wanted);
        outcome.verified = mismatches.empty();
        if (!mismatches.empty()) {
            outcome.status = ExitStatus::ReadBackDiffers;
            outcome.message = fmt::format("{}", fmt::join(mismatches, "; "));
        }
    }
    return outcome;
}
