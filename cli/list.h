#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

#include <cstddef>
#include <string>
#include <vector>

// list: the ports, the one the window would choose marked `*`. With --probe, under each port it asks what
// answered GINF there and the names that stay with the device; ports are asked several at once (see
// WorkerPool), listed in order, and left as they were found.
ExitStatus List(const Options& options, const PortEnumeration& enumerate);

// The width of a column of these ports' names, so that what follows them lines up.
std::size_t PortColumnWidth(const std::vector<const PortEntry*>& ports);
