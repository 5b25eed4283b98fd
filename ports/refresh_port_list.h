#pragma once

#include "ports/port_list.h"
#include "ports/port_table.h"
#include "text/code_page.h"

#include <functional>

// Refills the table with the ports present; false when that could not be done.
using PortEnumeration = std::function<bool(PortTable&)>;

// Rebuilds the list from a fresh enumeration and selects the preferred port (PreferredPort), the previous
// choice being the port selected before. An empty or failed enumeration leaves the list empty and disabled.
void RefreshPortList(PortTable& table, PortList& list, const PortEnumeration& enumerate,
                     CodePage codePage = kLabelCodePage);
