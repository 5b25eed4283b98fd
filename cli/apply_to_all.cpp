#include "cli/apply_to_all.h"

#include "cli/configuration.h"
#include "cli/open_advice.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/write_settings.h"
#include "device/load_device.h"
#include "ports/device_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

using json = nlohmann::ordered_json;

// What became of one port.
struct PortResult {
    Probe probe;
    // "set", "failed" (a TQ-73 that was not set, or a port that could not be asked) or "skipped" (no TQ-73).
    std::string result;
    ExitStatus status = ExitStatus::Ok;
    std::string message;
};

ExitStatus StatusOf(const KeepingReporter& reporter) {
    return reporter.failure() ? StatusOf(reporter.failure()->kind) : ExitStatus::ExchangeFailed;
}

PortResult Failure(PortResult result, const KeepingReporter& reporter, const std::string& more = "") {
    result.result = "failed";
    result.status = StatusOf(reporter);
    result.message = reporter.failure() ? OneLine(*reporter.failure()) : "";
    if (!more.empty()) {
        result.message += "; " + more;
    }
    return result;
}

PortResult ApplyToPort(bool trace, const std::string& port, const std::vector<Setting>& settings) {
    ProbeConnection connection(trace);
    PortResult result;
    result.probe = ProbePort(connection.link, connection.reporter, port);
    const Probe& probe = result.probe;
    if (probe.kind == Probe::Kind::InUse || probe.kind == Probe::Kind::CannotOpen) {
        return Failure(std::move(result), connection.reporter, OpenAdvice(port, connection.reporter.failure()->code));
    }
    if (probe.kind != Probe::Kind::Tq73) {
        result.result = "skipped";
        result.message = Describe(probe);
        return result;
    }
    DeviceState state;
    state.port = port;
    state.identity = {probe.firmware, probe.hardwareId};
    if (Failed(LoadSettings(connection.link, connection.reporter, KeepIn(state)))) {
        return Failure(std::move(result), connection.reporter);
    }
    const WriteOutcome written = WriteSettings(connection.link, connection.reporter, state, settings);
    connection.link.ClosePort();
    if (Failed(written.result)) {
        return Failure(std::move(result), connection.reporter, written.accepted);
    }
    result.result = "set";
    return result;
}

// Worse is higher, and Ok the lowest.
ExitStatus Worse(ExitStatus a, ExitStatus b) {
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

} // namespace

ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings) {
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> ports = PortsToProbe(table, options.allPorts);
    // The names first, so that the lines, printed as each device is done, line up in columns.
    std::vector<DeviceNames> names;
    std::size_t width = 0;
    std::size_t serialWidth = 1;
    for (const PortEntry* entry : ports) {
        names.push_back(DeviceNamesOf(entry->port));
        width = std::max(width, entry->port.size());
        serialWidth = std::max(serialWidth, names.back().serialNumber.size());
    }
    ExitStatus worst = ExitStatus::Ok;
    bool anyTq73 = false;
    json devices = json::array();
    for (std::size_t index = 0; index < ports.size(); ++index) {
        const PortEntry* entry = ports[index];
        const DeviceNames& name = names[index];
        const PortResult done = ApplyToPort(options.trace, entry->port, settings);
        anyTq73 = anyTq73 || done.probe.kind == Probe::Kind::Tq73;
        worst = Worse(worst, done.status);
        if (options.json) {
            devices.push_back({{"port", entry->port},
                               {"label", entry->label},
                               {"serialNumber", name.serialNumber},
                               {"lastingPort", name.lastingPort},
                               {"probe", KindName(done.probe.kind)},
                               {"hardwareId", done.probe.hardwareId},
                               {"result", done.result},
                               {"status", static_cast<int>(done.status)},
                               {"message", done.message}});
            continue;
        }
        const std::string serial = name.serialNumber.empty() ? "-" : name.serialNumber;
        std::string line = done.result;
        if (done.status != ExitStatus::Ok) {
            line += " (" + std::to_string(static_cast<int>(done.status)) + ")";
        }
        Print(stdout, "%-*s  %-*s  %s%s\n", static_cast<int>(width), entry->port.c_str(), static_cast<int>(serialWidth),
              serial.c_str(), line.c_str(), done.message.empty() ? "" : (": " + done.message).c_str());
        std::fflush(stdout);
    }
    if (!anyTq73 && worst == ExitStatus::Ok) {
        worst = ExitStatus::NoPort;
        Print(stderr, "tq73ctl: no TQ-73 found%s\n", options.allPorts ? "" : "; --all-ports asks every port");
    }
    if (options.json) {
        const json document = {{"status", static_cast<int>(worst)}, {"ports", devices}};
        Print(stdout, "%s\n", document.dump(2, ' ', false, json::error_handler_t::replace).c_str());
    }
    return worst;
}
