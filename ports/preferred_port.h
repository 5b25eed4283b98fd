#pragma once

#include "ports/port_entry.h"
#include "ports/port_table.h"
#include "text/code_page.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The ports whose label contains "USB", in list order: a TQ-73 is one of them.
std::vector<const PortEntry*> UsbPorts(const PortTable& table, CodePage codePage = kLabelCodePage);

// The index of the port the window selects in a fresh list: the first USB port; else the port selected before
// (`previous`) wherever it now is; else the first. 0 for an empty table.
std::size_t PreferredPort(const PortTable& table, const std::optional<std::string>& previous = std::nullopt,
                          CodePage codePage = kLabelCodePage);
