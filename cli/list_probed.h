#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

// list --probe: the ports as list shows them, each port it asks with what answered GINF there, and the names
// that stay with each device. Ports are asked one after another and left as they were found.
ExitStatus ListProbed(const Options& options, const PortEnumeration& enumerate);
