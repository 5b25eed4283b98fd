#include "cli/list.h"

#include "cli/connection.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/worker_pool.h"
#include "ports/device_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using json = nlohmann::ordered_json;

json ProbeJson(const Probe& probe) {
    return {{"result", KindName(probe.kind)},
            {"model", DeviceText(probe.model)},
            {"hardwareId", DeviceText(probe.hardwareId)},
            {"firmware", DeviceText(probe.firmware)},
            {"message", probe.message}};
}

// What --probe adds to a port's lines: what answered there and the names that stay with the device.
void PrintProbed(const std::string& indent, const std::optional<Probe>& probe, const DeviceNames& names) {
    Print(stdout, "%s%s\n", indent.c_str(),
          probe ? Describe(*probe).c_str() : "not asked: no USB in its label (--all-ports asks it)");
    if (!names.serialNumber.empty() || !names.lastingPort.empty()) {
        Print(stdout, "%sserial number %s, %s\n", indent.c_str(),
              names.serialNumber.empty() ? "none" : names.serialNumber.c_str(),
              names.lastingPort.empty() ? "no lasting name" : names.lastingPort.c_str());
    }
}

} // namespace

std::size_t PortColumnWidth(const std::vector<const PortEntry*>& ports) {
    std::size_t width = 0;
    for (const PortEntry* entry : ports) {
        width = std::max(width, entry->port.size());
    }
    return width;
}

ExitStatus List(const Options& options, const PortEnumeration& enumerate) {
    PortTable table;
    enumerate(table);
    std::vector<const PortEntry*> all;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        all.push_back(table.At(i));
    }
    const std::vector<const PortEntry*> asked = options.probe ? PortsToProbe(table, options.allPorts) : all;
    const std::vector<const PortEntry*> preferred = PreferredPorts(table);
    const PortEntry* first = preferred.empty() ? nullptr : preferred.front();
    const std::size_t width = PortColumnWidth(all);
    const std::string indent(width + 4, ' ');
    json ports = json::array();
    std::vector<std::optional<Probe>> probes(all.size());
    std::vector<std::size_t> tasks(all.size());
    WorkerPool pool;
    for (const std::size_t index : AskingOrder(all)) {
        tasks[index] = pool.Add([&, index] {
            if (options.probe && std::ranges::find(asked, all[index]) != asked.end()) {
                Connection connection(options.trace, Connection::Failures::Quiet);
                probes[index] = ProbePort(connection.link, all[index]->port);
                connection.link.ClosePort();
            }
        });
    }
    for (std::size_t index = 0; index < all.size(); ++index) {
        pool.Await(tasks[index]);
        const PortEntry* entry = all[index];
        json item = {{"label", entry->label}, {"port", entry->port}, {"preferred", entry == first}};
        if (!options.json) {
            Print(stdout, "%s %-*s  %s\n", entry == first ? "*" : " ", static_cast<int>(width), entry->port.c_str(),
                  entry->label.c_str());
        }
        if (options.probe) {
            const DeviceNames names = DeviceNamesOf(entry->port);
            const std::optional<Probe>& probe = probes[index];
            if (options.json) {
                item["serialNumber"] = names.serialNumber;
                item["lastingPort"] = names.lastingPort;
                item["probe"] = probe ? ProbeJson(*probe) : json(nullptr);
            } else {
                PrintProbed(indent, probe, names);
            }
        }
        ports.push_back(std::move(item));
        std::fflush(stdout);
    }
    if (options.json) {
        PrintJson(ports);
    }
    return ExitStatus::Ok;
}
