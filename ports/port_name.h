#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's name of the port a user gave, the name OpenPort takes. None, with the reason, for a name that
// cannot be a port.
// Linux: `ttyACM0` as it is, a path under /dev (`/dev/ttyUSB0`, a link such as `/dev/serial/by-id/...`,
// `/dev/pts/3`) as the node it leads to, without `/dev/`; a path that leads nowhere or out of /dev is refused.
// Windows: `COM5` or its device path `\\.\COM5`, `com` in any case, as `COM5`; anything else is refused.
std::optional<std::string> PortNamed(std::string_view given, std::string& error);

// What --help says a PORT is.
std::string_view PortNameHelp();
