#include "cli/batch.h"

#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/workers.h"
#include "ports/device_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using json = nlohmann::ordered_json;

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
    OutcomeCounts counts{};
    json devices = json::array();
    std::vector<PortResult> results(ports.size());
    const auto ask = [&](std::size_t index) {
        results[index] = DoPort(options.trace, *ports[index], names[index], job, false);
    };
    const auto report = [&](std::size_t index) {
        const PortEntry* entry = ports[index];
        const DeviceNames& name = names[index];
        const PortResult& done = results[index];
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
            return;
        }
        const std::string serial = name.serialNumber.empty() ? "-" : name.serialNumber;
        Print(stdout, "%-*s  %-*s  %s\n", static_cast<int>(width), entry->port.c_str(), static_cast<int>(serialWidth),
              serial.c_str(), LineText(done, outcomeNames).c_str());
        for (const Difference& difference : done.differences) {
            Print(stdout, "    %s\n", DifferenceLine(difference).c_str());
        }
        std::fflush(stdout);
    };
    RunInOrder(ports.size(), ask, report, AskingOrder(ports));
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

} // namespace

ExitStatus DiffAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor) {
    return RunBatch(options, enumerate, kDiffNames, ExitStatus::Differs, DiffJob(settingsFor));
}

ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                      Receipt* receipt) {
    return RunBatch(options, enumerate, kApplyNames, ExitStatus::Ok,
                    ApplyJob(settingsFor, {options.force, options.verify}, receipt));
}
