#include "cli/apply_to_all.h"

#include "cli/configuration.h"
#include "cli/connection.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/write_settings.h"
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
    Set,      // a TQ-73, set
    Failed,   // a TQ-73 that was not set, or a port that could not be asked
    NoAnswer, // a port whose USB identity names no TQ-73, and where none answered
    Skipped,  // a device of another model
};
constexpr std::size_t kOutcomes = 4;

struct OutcomeName {
    const char* line; // as a port's line and the last line say it
    const char* json; // as --json says it
};
constexpr OutcomeName kOutcomeNames[kOutcomes] = {
    {"set", "set"}, {"failed", "failed"}, {"no answer", "no-answer"}, {"skipped", "skipped"}};
constexpr const char* kCountKeys[kOutcomes] = {"set", "failed", "noAnswer", "skipped"};

const OutcomeName& NameOf(Outcome outcome) {
    return kOutcomeNames[static_cast<std::size_t>(outcome)];
}

struct PortResult {
    Probe probe;
    Outcome outcome = Outcome::Failed;
    ExitStatus status = ExitStatus::Ok;
    std::string message;
};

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

PortResult ApplyToPort(bool trace, const PortEntry& entry, const std::vector<Setting>& settings) {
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
    DeviceState state;
    state.port = entry.port;
    state.identity = {probe.firmware, probe.hardwareId, probe.model};
    if (Failed(LoadSettings(connection.link, KeepIn(state)))) {
        return Failure(std::move(result), connection.link);
    }
    const WriteOutcome written = WriteSettings(connection.link, state, settings);
    connection.link.ClosePort();
    if (!written.refusal.empty()) {
        result.outcome = Outcome::Failed;
        result.status = ExitStatus::ValueRefused;
        result.message = written.refusal;
        return result;
    }
    if (Failed(written.result)) {
        return Failure(std::move(result), connection.link, written.accepted);
    }
    result.outcome = Outcome::Set;
    return result;
}

// "3 set, 1 failed, 1 no answer, 2 skipped".
std::string CountsLine(const std::array<int, kOutcomes>& counts) {
    std::string line;
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        line += (i == 0 ? "" : ", ") + std::to_string(counts[i]) + " " + kOutcomeNames[i].line;
    }
    return line;
}

json CountsJson(const std::array<int, kOutcomes>& counts) {
    json object = json::object();
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        object[kCountKeys[i]] = counts[i];
    }
    return object;
}

} // namespace

ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings) {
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
        const PortResult done = ApplyToPort(options.trace, *entry, settings);
        ++counts[static_cast<std::size_t>(done.outcome)];
        worst = Worse(worst, done.status);
        if (options.json) {
            devices.push_back({{"port", entry->port},
                               {"label", entry->label},
                               {"serialNumber", name.serialNumber},
                               {"lastingPort", name.lastingPort},
                               {"probe", KindName(done.probe.kind)},
                               {"hardwareId", DeviceText(done.probe.hardwareId)},
                               {"result", NameOf(done.outcome).json},
                               {"status", static_cast<int>(done.status)},
                               {"message", done.message}});
            continue;
        }
        const std::string serial = name.serialNumber.empty() ? "-" : name.serialNumber;
        std::string line = NameOf(done.outcome).line;
        if (done.status != ExitStatus::Ok) {
            line += " (" + std::to_string(static_cast<int>(done.status)) + ")";
        }
        Print(stdout, "%-*s  %-*s  %s%s\n", static_cast<int>(width), entry->port.c_str(), static_cast<int>(serialWidth),
              serial.c_str(), line.c_str(), done.message.empty() ? "" : (": " + done.message).c_str());
        std::fflush(stdout);
    }
    const int tq73s =
        counts[static_cast<std::size_t>(Outcome::Set)] + counts[static_cast<std::size_t>(Outcome::Failed)];
    if (tq73s == 0) {
        worst = Worse(worst, ExitStatus::NoPort);
        Print(stderr, "tq73ctl: no TQ-73 found%s\n", options.allPorts ? "" : "; --all-ports asks every port");
    }
    const int set = counts[static_cast<std::size_t>(Outcome::Set)];
    if (options.expect && set < *options.expect) {
        worst = Worse(worst, ExitStatus::TooFew);
        Print(stderr, "tq73ctl: %d TQ-73%s set, %d expected\n", set, set == 1 ? "" : "s", *options.expect);
    }
    if (options.json) {
        const json document = {{"status", static_cast<int>(worst)}, {"counts", CountsJson(counts)}, {"ports", devices}};
        PrintJson(document);
    } else {
        Print(stdout, "%s\n", CountsLine(counts).c_str());
    }
    return worst;
}
