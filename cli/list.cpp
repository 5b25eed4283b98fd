#include "cli/list.h"

#include "cli/command.h"
#include "cli/connection.h"
#include "cli/json_documents.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/worker_pool.h"
#include "ports/device_names.h"
#include "ports/preferred_port.h"
#include "text/showable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using json = nlohmann::ordered_json;

void PrintProbed(const std::string& indent, const std::optional<Probe>& probe, const DeviceNames& names) {
    Print(stdout, "{}{}\n", indent, probe ? Describe(*probe) : "not asked: no USB in its label (--all-ports asks it)");
    if (!names.serialNumber.empty() || !names.lastingPort.empty()) {
        Print(stdout, "{}serial number {}, {}\n", indent,
              names.serialNumber.empty() ? "none" : ShowableText(names.serialNumber),
              names.lastingPort.empty() ? "no lasting name" : ShowableText(names.lastingPort));
    }
}

} // namespace

std::size_t PortColumnWidth(const std::vector<const PortEntry*>& ports) {
    std::size_t width = 0;
    for (const PortEntry* entry : ports) {
        width = std::max(width, ShowableText(entry->port).size());
    }
    return width;
}

ExitStatus List(const Options& options, const PortEnumeration& enumerate) {
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> all = PortsToProbe(table, true);
    const std::vector<const PortEntry*> asked = options.probe ? PortsToProbe(table, options.allPorts) : all;
    // The port the window selects, as nothing was selected before.
    const PortEntry* first = table.At(PreferredPort(table));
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
        ListedPort listed{*all[index], all[index] == first, options.probe};
        if (options.probe) {
            listed.names = DeviceNamesOf(listed.entry.port);
            listed.probe = probes[index];
        }
        if (options.json) {
            ports.push_back(listed);
            continue;
        }
        Print(stdout, "{} {:<{}}  {}\n", listed.preferred ? "*" : " ", ShowableText(listed.entry.port), width,
              ShowableText(listed.entry.label));
        if (options.probe) {
            PrintProbed(indent, listed.probe, listed.names);
        }
        std::fflush(stdout);
    }
    if (options.json) {
        json document = DocumentHead(kListDocument);
        document["ports"] = std::move(ports);
        PrintJson(document);
    }
    return ExitStatus::Ok;
}

namespace list_command {

constexpr std::string_view kUsage[] = {"[--probe [--all-ports]] [--json]"};
constexpr const OptionDefinition* kOptions[] = {&option::kProbe, &option::kAllPorts, &option::kJson};
constexpr OptionRule kRules[] = {{&option::kAllPorts, OptionRule::Kind::Needs, &option::kProbe}};
constexpr std::string_view kExamples[] = {"list --probe  which ports hold a TQ-73"};

} // namespace list_command

extern constinit const CommandDefinition kListCommand{
    .name = "list",
    .usage = list_command::kUsage,
    .description = "the serial ports as the window lists them; * marks the port the window selects when nothing "
                   "was selected before: the first with USB in its label, else the first",
    .options = list_command::kOptions,
    .rules = list_command::kRules,
    .operands = {},
    .examples = list_command::kExamples,
    .run = List,
};
