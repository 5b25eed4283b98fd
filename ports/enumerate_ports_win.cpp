/*
 * Fills the port table from the COM numbers in the friendly names of Windows' devices.
 */
#include "ports/enumerate_ports.h"

#include "ports/add_port.h"
#include "ports/setup_di_win.h"

bool EnumeratePorts(PortTable& table) {
    table.Clear();
    ForEachDevice([&table](const std::string& friendlyName, const std::string&) {
        if (!friendlyName.empty()) {
            AddPort(table, friendlyName, CodePage::SingleByteOrUtf8);
        }
        // Stops the walk once the table is full.
        return table.Count() < PortTable::kCapacity;
    });
    return table.Count() > 0;
}
