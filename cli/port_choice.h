#pragma once

#include "ports/port_table.h"

#include <vector>

// The ports the window would prefer: those whose label has "USB", in list order.
std::vector<const PortEntry*> PreferredPorts(const PortTable& table);
