/*
 * Picks the ports whose label contains "USB", searched in the labels' code page, keeping the
 * table's order.
 */
#include "cli/port_choice.h"

#include "text/code_page.h"

std::vector<const PortEntry*> PreferredPorts(const PortTable& table) {
    std::vector<const PortEntry*> preferred;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (FindInCodePage(table.At(i)->label, "USB", kLabelCodePage) != std::string_view::npos) {
            preferred.push_back(table.At(i));
        }
    }
    return preferred;
}
