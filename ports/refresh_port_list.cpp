#include "ports/refresh_port_list.h"

#include "ports/preferred_port.h"

#include <optional>
#include <string>

void RefreshPortList(PortTable& table, PortList& list, const PortEnumeration& enumerate, CodePage codePage) {
    // The selection must be read from the table as it was before the enumeration refills it.
    std::optional<std::string> previous;
    if (const std::optional<std::size_t> selected = list.SelectedIndex()) {
        if (const PortEntry* entry = table.At(*selected)) {
            previous = entry->port;
        }
    }

    list.Clear();
    if (!enumerate(table) || table.Count() == 0) {
        list.SetEnabled(false);
        return;
    }
    list.SetEnabled(true);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        list.Append(table.At(i)->label);
    }
    list.Select(PreferredPort(table, previous, codePage));
}
