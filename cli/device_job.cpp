/*
 * Runs one port of a batch. DoPort probes it, hands a TQ-73 to the job's `found` and a failed port
 * to its `failed`, and classifies the rest as skipped or unanswered. DiffJob and ApplyJob build
 * `found` from the same steps. Chosen picks the settings, Load reads both ports into a DeviceState
 * and, for apply, WriteSettings writes them. Recorded adds a receipt line. Each step takes the
 * PortResult by value and returns it with outcome, status and message set. LineText, CountsLine
 * and CountsJson then say the results through an OutcomeNames table indexed by Outcome.
 */
#include "cli/device_job.h"

#include "cli/output.h"
#include "device/load_device.h"
#include "protocol/identification.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

// The link's last failure, with what more there is to say about it.
PortResult Failure(PortResult result, const DeviceLink& link, const std::string& more = "") {
    result.outcome = Outcome::Failed;
    // StatusOf turns a link that kept no failure into ExchangeFailed, so a result failed here
    // never ends Ok.
    result.status = StatusOf(link.LastFailure());
    result.message = FailureText(link, more);
    return result;
}

// A port that did not answer as a TQ-73. It is a TQ-73 that failed when it says it is one, or when its USB
// identity says so: a device that fails to answer must never pass for an absent one.
PortResult NotAnswered(PortResult result, bool namedTq73) {
    const Probe& probe = result.probe;
    // `namedTq73` comes from the port's label (NamesTq73 in DoPort). Either that or the model the
    // probe read marks the port as a TQ-73.
    const bool tq73 = namedTq73 || probe.model == kModelName;
    if (!tq73) {
        const bool otherModel = probe.kind == Probe::Kind::OtherModel;
        // A port that is no TQ-73 keeps status Ok, so it never adds to a batch's failures. Another
        // model is Skipped and described; anything else is NoAnswer with the probe's own message.
        result.outcome = otherModel ? Outcome::Skipped : Outcome::NoAnswer;
        result.message = otherModel ? Describe(probe) : probe.message;
        return result;
    }
    result.outcome = Outcome::Failed;
    // A TQ-73 that answered as another model is NotTq73; one that did not answer at all is
    // ExchangeFailed.
    result.status = probe.kind == Probe::Kind::OtherModel ? ExitStatus::NotTq73 : ExitStatus::ExchangeFailed;
    // The suffix appears only when the probe read no TQ-73 model name, that is when the port
    // counts as one by its label alone.
    result.message = Describe(probe) + (probe.model == kModelName ? "" : "; its USB identity names a TQ-73");
    return result;
}

// The loaded device, or the failure of its load.
std::optional<DeviceState> Load(Connection& connection, const PortEntry& entry, const Probe& probe) {
    DeviceState state;
    state.port = entry.port;
    // The identity is taken from the probe, so the load need not ask for it again.
    state.identity = {probe.firmware, probe.hardwareId, probe.model};
    // KeepIn fills `state` as the load reports each port's settings; `state` outlives the listener
    // because both live only within this call. On failure the caller reads the reason from the
    // link.
    if (Failed(LoadSettings(connection.link, KeepIn(state)))) {
        return std::nullopt;
    }
    return state;
}

// The settings for a device, or its failure.
std::optional<std::vector<Setting>> Chosen(const SettingsFor& settingsFor, const PortEntry& entry,
                                           const DeviceNames& names, PortResult& result) {
    std::string error;
    // On none, the callback has put the reason in `error`, and the device fails with status File.
    std::optional<std::vector<Setting>> settings = settingsFor(entry.port, names, error);
    if (!settings) {
        result.outcome = Outcome::Failed;
        result.status = ExitStatus::File;
        result.message = error;
    }
    return settings;
}

// The result, once its receipt line is written when there is a receipt; a line that cannot be written fails it.
PortResult Recorded(Receipt* receipt, ReceiptEntry record, PortResult result) {
    // Without a receipt the result passes through unchanged.
    if (receipt == nullptr) {
        return result;
    }
    // The line records the port's status and message before the append is tried, so it never
    // carries its own write failure.
    record.status = result.status;
    record.message = result.message;
    if (!receipt->Append(record)) {
        result.outcome = Outcome::Failed;
        // Worse keeps the graver status. Ok becomes File, while ReadBackDiffers (9) stays, since
        // it ranks above File.
        result.status = Worse(result.status, ExitStatus::File);
        // The joining "; " appears only when there was a message already.
        result.message += (result.message.empty() ? "" : "; ") + receipt->path() + ": cannot be written";
    }
    return result;
}

} // namespace

PortResult DoPort(bool trace, const PortEntry& entry, const DeviceNames& names, const DeviceJob& job, bool retry) {
    // Quiet: a failure reaches the user through the port's line of the batch report, not as it
    // happens.
    Connection connection(trace, Connection::Failures::Quiet);
    PortResult result;
    result.probe = ProbePort(connection.link, entry.port);
    // Only a probe that identified neither a TQ-73 nor another model is tried again, once and a
    // second later.
    if (retry && result.probe.kind != Probe::Kind::Tq73 && result.probe.kind != Probe::Kind::OtherModel) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        result.probe = ProbePort(connection.link, entry.port);
    }
    const Probe& probe = result.probe;
    if (probe.kind == Probe::Kind::Tq73) {
        // The job works on the port still open from the probe, and the port is closed once the job
        // returns.
        result = job.found(connection, entry, names, std::move(result));
        connection.link.ClosePort();
        return result;
    }
    // The status comes from the link's kept failure, but the text comes from the probe, which
    // already explains the open failure.
    if (probe.kind == Probe::Kind::InUse || probe.kind == Probe::Kind::CannotOpen) {
        // The probe's message already says why the port would not open and what to do.
        result.outcome = Outcome::Failed;
        result.status = StatusOf(connection.link.LastFailure());
        result.message = probe.message;
    } else {
        result = NotAnswered(std::move(result), NamesTq73(entry.label));
    }
    // Only failed results go to `failed`, and only when the job has one. DiffJob has none, so its
    // failures pass through as they are. Skipped and NoAnswer ports never reach it.
    return result.outcome == Outcome::Failed && job.failed ? job.failed(entry, names, std::move(result)) : result;
}

DeviceJob DiffJob(const SettingsFor& settingsFor) {
    return {[settingsFor](Connection& connection, const PortEntry& entry, const DeviceNames& names, PortResult result) {
        const std::optional<std::vector<Setting>> settings = Chosen(settingsFor, entry, names, result);
        // Chosen has already marked the result Failed with status File.
        if (!settings) {
            return result;
        }
        const std::optional<DeviceState> state = Load(connection, entry, result.probe);
        if (!state) {
            return Failure(std::move(result), connection.link);
        }
        result.differences = Differences(*state, *settings);
        // Done here is what diff names "differs". Its status stays Ok; turning differences into
        // Differs is left to the caller.
        result.outcome = result.differences.empty() ? Outcome::Matched : Outcome::Done;
        return result;
    }};
}

DeviceJob ApplyJob(const SettingsFor& settingsFor, const WriteChoices& choices, Receipt* receipt) {
    const auto found = [settingsFor, choices, receipt](Connection& connection, const PortEntry& entry,
                                                       const DeviceNames& names, PortResult result) {
        // The record is made first so that a port failing at Chosen or Load still gets a receipt
        // line with its port, names and firmware, but no before or after.
        ReceiptEntry record = {entry.port, names, result.probe.firmware};
        const std::optional<std::vector<Setting>> settings = Chosen(settingsFor, entry, names, result);
        // Load is tried only when settings were found. When Chosen failed, `state` stays empty and
        // neither branch below runs, leaving Chosen's File failure.
        const std::optional<DeviceState> state =
            settings ? Load(connection, entry, result.probe) : std::optional<DeviceState>();
        if (settings && !state) {
            result = Failure(std::move(result), connection.link);
        } else if (state) {
            record.before = state;
            const WriteOutcome written = WriteSettings(connection.link, *state, *settings, choices);
            result.differences = written.differences;
            result.verified = written.verified;
            result.status = written.status;
            if (written.status == ExitStatus::Ok) {
                // The outcome follows what was written, not what differed: a device already
                // holding every setting is Matched.
                result.outcome = written.written.empty() ? Outcome::Matched : Outcome::Done;
            } else {
                result.outcome = Outcome::Failed;
                // FailureText joins the link's kept failure with the write's own message.
                result.message = FailureText(connection.link, written.message);
            }
            // After, written and verified are recorded on failure too, so the receipt shows how
            // far the write went.
            record.after = written.after;
            record.written = written.written;
            record.verified = written.verified;
        }
        return Recorded(receipt, std::move(record), std::move(result));
    };
    const auto failed = [receipt](const PortEntry& entry, const DeviceNames& names, PortResult result) {
        // A port that failed before `found` still gets a receipt line, holding only its port,
        // names, firmware and result.
        return Recorded(receipt, {entry.port, names, result.probe.firmware}, std::move(result));
    };
    return {found, failed};
}

std::string LineText(const PortResult& done, const OutcomeNames& names) {
    // The table is indexed by Outcome's value (Done 0 through Skipped 4), so its rows must keep
    // Outcome's order.
    std::string line = names[static_cast<std::size_t>(done.outcome)].line;
    if (done.outcome == Outcome::Done && done.verified) {
        // Only a device that was done can have been verified.
        line += ", verified";
    }
    if (done.status != ExitStatus::Ok) {
        // For example, Failed with ExchangeFailed and the message "timed out" gives "failed (6):
        // timed out".
        line += " (" + std::to_string(static_cast<int>(done.status)) + ")";
    }
    return line + (done.message.empty() ? "" : ": " + done.message);
}

std::string CountsLine(const OutcomeCounts& counts, const OutcomeNames& names, std::size_t shown) {
    std::string line;
    for (std::size_t i = 0; i < shown; ++i) {
        // With `shown` 3 and kApplyNames, counts {3, 1, 1, …} give "3 set, 1 already matched, 1
        // failed".
        line += (i == 0 ? "" : ", ") + std::to_string(counts[i]) + " " + names[i].line;
    }
    return line;
}

nlohmann::ordered_json CountsJson(const OutcomeCounts& counts, const OutcomeNames& names, std::size_t shown) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < shown; ++i) {
        // Keys come from the `count` column, e.g. "alreadyMatched", and ordered_json keeps them in
        // Outcome order.
        object[names[i].count] = counts[i];
    }
    return object;
}
