/*
 * Lists every port in table order, asking the ones PortsToProbe selects one after another. Each is
 * asked on its own quiet Connection that is closed before the next port. The port marked `*` is
 * the first of PreferredPorts. With --json, entries are gathered and printed as one array at the
 * end. Otherwise each port's lines are printed and flushed as soon as it is done.
 */
#include "cli/list_probed.h"

#include "cli/cli_reporter.h"
#include "cli/device_text.h"
#include "cli/output.h"
#include "cli/port_choice.h"
#include "cli/probe.h"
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

} // namespace

ExitStatus ListProbed(const Options& options, const PortEnumeration& enumerate) {
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> asked = PortsToProbe(table, options.allPorts);
    const std::vector<const PortEntry*> preferred = PreferredPorts(table);
    // No preferred port leaves `first` null, so no entry is marked.
    const PortEntry* first = preferred.empty() ? nullptr : preferred.front();
    // The column width is the longest port name in the whole table, not only among the ports
    // asked.
    std::size_t width = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        width = std::max(width, table.At(i)->port.size());
    }
    const std::string indent(width + 4, ' ');
    json ports = json::array();
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const PortEntry* entry = table.At(i);
        const DeviceNames names = DeviceNamesOf(entry->port);
        std::optional<Probe> probe;
        if (std::find(asked.begin(), asked.end(), entry) != asked.end()) {
            Connection connection(options.trace, Connection::Failures::Quiet);
            // Only ports found in `asked` are probed; any other port keeps an empty probe, which
            // becomes null in JSON and a "not asked" line in text.
            probe = ProbePort(connection.link, entry->port);
            connection.link.ClosePort();
        }
        if (options.json) {
            ports.push_back({{"label", entry->label},
                             {"port", entry->port},
                             {"preferred", entry == first},
                             {"serialNumber", names.serialNumber},
                             {"lastingPort", names.lastingPort},
                             {"probe", probe ? ProbeJson(*probe) : json(nullptr)}});
            continue;
        }
        // The %-*s width must be an int, hence the cast.
        Print(stdout, "%s %-*s  %s\n", entry == first ? "*" : " ", static_cast<int>(width), entry->port.c_str(),
              entry->label.c_str());
        Print(stdout, "%s%s\n", indent.c_str(),
              probe ? Describe(*probe).c_str() : "not asked: no USB in its label (--all-ports asks it)");
        if (!names.serialNumber.empty() || !names.lastingPort.empty()) {
            Print(stdout, "%sserial number %s, %s\n", indent.c_str(),
                  names.serialNumber.empty() ? "none" : names.serialNumber.c_str(),
                  names.lastingPort.empty() ? "no lasting name" : names.lastingPort.c_str());
        }
        std::fflush(stdout);
    }
    if (options.json) {
        // Indented by 2; error_handler_t::replace turns invalid UTF-8 in labels or names into
        // U+FFFD instead of throwing.
        Print(stdout, "%s\n", ports.dump(2, ' ', false, json::error_handler_t::replace).c_str());
    }
    return ExitStatus::Ok;
}
