/*
 * Lists the serial ports and, with --probe, what answered on each. List fills a PortTable through
 * the given enumeration and marks the port PreferredPort picks. It then hands every port, plus the
 * subset to ask, to ProbeEach. ProbeEach reports ports through the `told` callback, which either
 * collects a JSON entry or prints the port line and, with --probe, the probe and name lines under
 * it. The JSON document is printed only once ProbeEach has returned. kListCommand ties the
 * function to the command's options, rules and examples.
 */
#include "cli/list.h"

#include "cli/command.h"
#include "cli/output.h"
#include "cli/port_lines.h"
#include "cli/printing_listener.h"
#include "jobs/json_documents.h"
#include "jobs/probe.h"
#include "ports/device_names.h"
#include "ports/preferred_port.h"
#include "text/showable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using json = nlohmann::ordered_json;

// Prints the probe result, or why the port was not asked, then a names line only when the serial
// number or the lasting port is known; a missing one is shown in words.
void PrintProbed(const std::string& indent, const std::optional<Probe>& probe, const DeviceNames& names) {
    Print(stdout, "{}{}\n", indent, probe ? Describe(*probe) : "not asked: no USB in its label (--all-ports asks it)");
    if (!names.serialNumber.empty() || !names.lastingPort.empty()) {
        Print(stdout, "{}serial number {}, {}\n", indent,
              names.serialNumber.empty() ? "none" : ShowableText(names.serialNumber),
              names.lastingPort.empty() ? "no lasting name" : ShowableText(names.lastingPort));
    }
}

} // namespace

ExitStatus List(const Options& options, const PortEnumeration& enumerate) {
    PortTable table;
    enumerate(table);
    // The listing and column width always cover every port; only with --probe does --all-ports
    // change which ports are asked.
    const std::vector<const PortEntry*> all = PortsToProbe(table, true);
    const std::vector<const PortEntry*> asked = options.probe ? PortsToProbe(table, options.allPorts) : all;
    // The port the window selects, as nothing was selected before.
    const PortEntry* first = table.At(PreferredPort(table));
    const std::size_t width = PortColumnWidth(all);
    // Port lines are marker, space, port padded to width, then two spaces, so this indent puts
    // probe lines under the label. With a width of 12, the label starts at column 16.
    const std::string indent(width + 4, ' ');
    json ports = json::array();
    PrintingListener listener;
    const auto told = [&](std::size_t index, const std::optional<Probe>& probe) {
        // The mark is a pointer comparison with `first`, so only that one table entry is starred.
        ListedPort listed{*all[index], all[index] == first, options.probe};
        if (options.probe) {
            listed.names = DeviceNamesOf(listed.entry.port);
            listed.probe = probe;
        }
        // With --json nothing is printed per port, so stdout carries only the final document.
        if (options.json) {
            ports.push_back(listed);
            return;
        }
        Print(stdout, "{} {:<{}}  {}\n", listed.preferred ? "*" : " ", ShowableText(listed.entry.port), width,
              ShowableText(listed.entry.label));
        if (options.probe) {
            PrintProbed(indent, listed.probe, listed.names);
        }
        // Flushed per port so that each line shows as soon as its port is told, even through a
        // pipe.
        std::fflush(stdout);
    };
    // Without --probe the ask list is empty, so no port is written to.
    ProbeEach(all, options.probe ? asked : std::vector<const PortEntry*>{}, {options.trace, &listener}, told);
    if (options.json) {
        json document = DocumentHead(kListDocument);
        document["ports"] = std::move(ports);
        PrintJson(document);
    }
    // Returns Ok whatever the probes found.
    return ExitStatus::Ok;
}

namespace list_command {

constexpr const OptionDefinition* kOptions[] = {&option::kProbe, &option::kAllPorts, &option::kJson};
// --all-ports is refused unless --probe is given too.
constexpr OptionRule kRules[] = {{&option::kAllPorts, OptionRule::Kind::Needs, &option::kProbe}};
constexpr std::string_view kExamples[] = {"list --probe  which ports hold a TQ-73"};

} // namespace list_command

extern constinit const CommandDefinition kListCommand{
    .name = "list",
    .description = "the serial ports as the window lists them; * marks the port the window selects when nothing "
                   "was selected before: the first with USB in its label, else the first",
    .options = list_command::kOptions,
    .rules = list_command::kRules,
    .operands = {},
    .examples = list_command::kExamples,
    .run = List,
};
