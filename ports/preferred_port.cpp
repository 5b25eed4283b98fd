/*
 * Picks ports out of a PortTable by label. A label that contains "USB" in the given code page
 * marks a USB port, and both functions here test each entry that way.
 */
#include "ports/preferred_port.h"

namespace {

bool IsUsbPort(const PortEntry& entry, CodePage codePage) {
    return FindInCodePage(entry.label, "USB", codePage) != std::string_view::npos;
}

} // namespace

std::vector<const PortEntry*> UsbPorts(const PortTable& table, CodePage codePage) {
    std::vector<const PortEntry*> ports;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (IsUsbPort(*table.At(i), codePage)) {
            ports.push_back(table.At(i));
        }
    }
    return ports;
}

std::size_t PreferredPort(const PortTable& table, const std::optional<std::string>& previous, CodePage codePage) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (IsUsbPort(*table.At(i), codePage)) {
            return i;
        }
    }
    // With no previous selection the condition ends this search at once.
    for (std::size_t i = 0; previous && i < table.Count(); ++i) {
        if (table.At(i)->port == *previous) {
            return i;
        }
    }
    // Both an empty table and a table with no match give 0, so a caller must still check Count.
    return 0;
}
