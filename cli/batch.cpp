#include "cli/batch.h"

#include "cli/connection.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "device/load_device.h"
#include "ports/device_names.h"
#include "protocol/identification.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using json = nlohmann::ordered_json;

// What became of one port.
enum class Outcome {
    Done,     // a TQ-73, set (apply) or found to differ (diff)
    Matched,  // a TQ-73 that already holds the settings
    Failed,   // a TQ-73 that was not done, or a port that could not be asked
    NoAnswer, // a port whose USB identity names no TQ-73, and where none answered
    Skipped,  // a device of another model
};
constexpr std::size_t kOutcomes = 5;

struct OutcomeName {
    const char* line;  // as a port's line and the last line say it
    const char* json;  // as --json says it
    const char* count; // the key of its count in --json
};
using OutcomeNames = std::array<OutcomeName, kOutcomes>;
constexpr OutcomeNames kApplyNames = {{{"set", "set", "set"},
                                       {"already matched", "already-matched", "alreadyMatched"},
                                       {"failed", "failed", "failed"},
                                       {"no answer", "no-answer", "noAnswer"},
                                       {"skipped", "skipped", "skipped"}}};
constexpr OutcomeNames kDiffNames = {{{"differs", "differs", "differ"},
                                      {"matches", "matches", "match"},
                                      {"failed", "failed", "failed"},
                                      {"no answer", "no-answer", "noAnswer"},
                                      {"skipped", "skipped", "skipped"}}};

struct PortResult {
    Probe probe;
    Outcome outcome = Outcome::Failed;
    ExitStatus status = ExitStatus::Ok;
    std::string message;
    std::vector<Difference> differences;
    bool verified = false;
};

// What a batch does with a TQ-73 it found, its port open and its identity known.
using DeviceJob = std::function<PortResult(Connection&, const PortEntry&, const DeviceNames&, PortResult)>;

// The link's last failure, with what more there is to say about it.
PortResult Failure(PortResult result, const DeviceLink& link, const std::string& more = "") {
    result.outcome = Outcome::Failed;
    result.status = StatusOf(link.LastFailure());
    result.message = link.LastFailure() ? OneLine(*link.LastFailure()) : "";
    if (!more.empty()) {
        result.message += (result.message.empty() ? "" : "; ") + more;
    }
    return result;
}

// A port that did not answer as a TQ-73. It is a TQ-73 that failed when it says it is one, or when its USB
// identity says so: a device that fails to answer must never pass for an absent one.
PortResult NotAnswered(PortResult result, bool namedTq73) {
    const Probe& probe = result.probe;
    const bool tq73 = namedTq73 || probe.model == kModelName;
    if (!tq73) {
        const bool otherModel = probe.kind == Probe::Kind::OtherModel;
        result.outcome = otherModel ? Outcome::Skipped : Outcome::NoAnswer;
        result.message = otherModel ? Describe(probe) : probe.message;
        return result;
    }
    result.outcome = Outcome::Failed;
    result.status = probe.kind == Probe::Kind::OtherModel ? ExitStatus::NotTq73 : ExitStatus::ExchangeFailed;
    result.message = Describe(probe) + (probe.model == kModelName ? "" : "; its USB identity names a TQ-73");
    return result;
}

PortResult DoPort(bool trace, const PortEntry& entry, const DeviceNames& names, const DeviceJob& job) {
    Connection connection(trace, Connection::Failures::Quiet);
    PortResult result;
    result.probe = ProbePort(connection.link, entry.port);
    const Probe& probe = result.probe;
    if (probe.kind == Probe::Kind::InUse || probe.kind == Probe::Kind::CannotOpen) {
        // The probe's message already says why the port would not open and what to do.
        result.outcome = Outcome::Failed;
        result.status = StatusOf(connection.link.LastFailure());
        result.message = probe.message;
        return result;
    }
    if (probe.kind != Probe::Kind::Tq73) {
        return NotAnswered(std::move(result), NamesTq73(entry.label));
    }
    result = job(connection, entry, names, std::move(result));
    connection.link.ClosePort();
    return result;
}

// The loaded device, or the failure of its load.
std::optional<DeviceState> Load(Connection& connection, const PortEntry& entry, const Probe& probe) {
    DeviceState state;
    state.port = entry.port;
    state.identity = {probe.firmware, probe.hardwareId, probe.model};
    if (Failed(LoadSettings(connection.link, KeepIn(state)))) {
        return std::nullopt;
    }
    return state;
}

// "3 set, 1 already matched, 1 failed, 1 no answer, 2 skipped".
std::string CountsLine(const std::array<int, kOutcomes>& counts, const OutcomeNames& names) {
    std::string line;
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        line += (i == 0 ? "" : ", ") + std::to_string(counts[i]) + " " + names[i].line;
    }
    return line;
}

json CountsJson(const std::array<int, kOutcomes>& counts, const OutcomeNames& names) {
    json object = json::object();
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        object[names[i].count] = counts[i];
    }
    return object;
}

std::string LineText(const PortResult& done, const OutcomeNames& names) {
    std::string line = names[static_cast<std::size_t>(done.outcome)].line;
    if (done.outcome == Outcome::Done && done.verified) {
        line += ", verified";
    }
    if (done.status != ExitStatus::Ok) {
        line += " (" + std::to_string(static_cast<int>(done.status)) + ")";
    }
    return line + (done.message.empty() ? "" : ": " + done.message);
}

// `whenDone` is the status a batch ends with when no failure outranks it and a device was done: a device that
// differs makes diff end with Differs.
ExitStatus RunBatch(const Options& options, const PortEnumeration& enumerate, const OutcomeNames& outcomeNames,
                    ExitStatus whenDone, const DeviceJob& job) {
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> ports = PortsToProbe(table, options.allPorts);
    // The names first, so that the lines, printed as each device is done, line up in columns.
    std::vector<DeviceNames> names;
    const std::size_t width = PortColumnWidth(ports);
    std::size_t serialWidth = 1;
    for (const PortEntry* entry : ports) {
        names.push_back(DeviceNamesOf(entry->port));
        serialWidth = std::max(serialWidth, names.back().serialNumber.size());
    }
    ExitStatus worst = ExitStatus::Ok;
    std::array<int, kOutcomes> counts{};
    json devices = json::array();
    for (std::size_t index = 0; index < ports.size(); ++index) {
        const PortEntry* entry = ports[index];
        const DeviceNames& name = names[index];
        const PortResult done = DoPort(options.trace, *entry, name, job);
        ++counts[static_cast<std::size_t>(done.outcome)];
        worst = Worse(worst, done.status);
        if (options.json) {
            devices.push_back({{"port", entry->port},
                               {"label", entry->label},
                               {"serialNumber", name.serialNumber},
                               {"lastingPort", name.lastingPort},
                               {"probe", KindName(done.probe.kind)},
                               {"hardwareId", DeviceText(done.probe.hardwareId)},
                               {"result", outcomeNames[static_cast<std::size_t>(done.outcome)].json},
                               {"status", static_cast<int>(done.status)},
                               {"message", done.message},
                               {"differences", DifferencesJson(done.differences)}});
            continue;
        }
        const std::string serial = name.serialNumber.empty() ? "-" : name.serialNumber;
        Print(stdout, "%-*s  %-*s  %s\n", static_cast<int>(width), entry->port.c_str(), static_cast<int>(serialWidth),
              serial.c_str(), LineText(done, outcomeNames).c_str());
        for (const Difference& difference : done.differences) {
            Print(stdout, "    %s\n", DifferenceLine(difference).c_str());
        }
        std::fflush(stdout);
    }
    const int done = counts[static_cast<std::size_t>(Outcome::Done)];
    const int matched = counts[static_cast<std::size_t>(Outcome::Matched)];
    if (done + matched + counts[static_cast<std::size_t>(Outcome::Failed)] == 0) {
        worst = Worse(worst, ExitStatus::NoPort);
        Print(stderr, "tq73ctl: no TQ-73 found%s\n", options.allPorts ? "" : "; --all-ports asks every port");
    }
    if (options.expect && done + matched < *options.expect) {
        worst = Worse(worst, ExitStatus::TooFew);
        Print(stderr, "tq73ctl: %d TQ-73%s set or already matched, %d expected\n", done + matched,
              done + matched == 1 ? "" : "s", *options.expect);
    }
    if (done > 0) {
        worst = Worse(worst, whenDone);
    }
    if (options.json) {
        PrintJson(
            {{"status", static_cast<int>(worst)}, {"counts", CountsJson(counts, outcomeNames)}, {"ports", devices}});
    } else {
        Print(stdout, "%s\n", CountsLine(counts, outcomeNames).c_str());
    }
    return worst;
}

// The settings for a device, or its failure.
std::optional<std::vector<Setting>> Chosen(const SettingsFor& settingsFor, const PortEntry& entry,
                                           const DeviceNames& names, PortResult& result) {
    std::string error;
    std::optional<std::vector<Setting>> settings = settingsFor(entry.port, names, error);
    if (!settings) {
        result.outcome = Outcome::Failed;
        result.status = ExitStatus::File;
        result.message = error;
    }
    return settings;
}

} // namespace

ExitStatus DiffAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor) {
    return RunBatch(options, enumerate, kDiffNames, ExitStatus::Differs,
                    [&](Connection& connection, const PortEntry& entry, const DeviceNames& names, PortResult result) {
                        const std::optional<std::vector<Setting>> settings = Chosen(settingsFor, entry, names, result);
                        if (!settings) {
                            return result;
                        }
                        const std::optional<DeviceState> state = Load(connection, entry, result.probe);
                        if (!state) {
                            return Failure(std::move(result), connection.link);
                        }
                        result.differences = Differences(*state, *settings);
                        result.outcome = result.differences.empty() ? Outcome::Matched : Outcome::Done;
                        return result;
                    });
}

ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                      Receipt* receipt) {
    const WriteChoices choices = {options.force, options.verify};
    return RunBatch(options, enumerate, kApplyNames, ExitStatus::Ok,
                    [&](Connection& connection, const PortEntry& entry, const DeviceNames& names, PortResult result) {
                        ReceiptEntry record = {entry.port, names, result.probe.firmware};
                        const std::optional<std::vector<Setting>> settings = Chosen(settingsFor, entry, names, result);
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
                                result.outcome = written.written.empty() ? Outcome::Matched : Outcome::Done;
                            } else if (written.status == ExitStatus::ReadBackDiffers ||
                                       written.status == ExitStatus::ValueRefused) {
                                result.outcome = Outcome::Failed;
                                result.message = written.message;
                            } else {
                                result = Failure(std::move(result), connection.link, written.message);
                            }
                            record.after = written.after;
                            record.written = written.written;
                            record.verified = written.verified;
                        }
                        record.status = result.status;
                        record.message = result.message;
                        if (receipt != nullptr && !receipt->Append(record)) {
                            result.outcome = Outcome::Failed;
                            result.status = Worse(result.status, ExitStatus::File);
                            result.message +=
                                (result.message.empty() ? "" : "; ") + receipt->path() + ": cannot be written";
                        }
                        return result;
                    });
}
