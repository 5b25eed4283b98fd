#pragma once

#include "ports/port_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system's name of the port a user gave: `ttyACM0` as it is, a path under /dev (`/dev/ttyUSB0`, a link
// such as `/dev/serial/by-id/...`, `/dev/pts/3`) as the node it leads to, without `/dev/`. None, with the
// reason, for a path that leads nowhere or out of /dev.
std::optional<std::string> PortNamed(std::string_view given, std::string& error);

// The ports the window would prefer: those whose label has "USB", in list order.
std::vector<const PortEntry*> PreferredPorts(const PortTable& table);
