#pragma once

#include "cli/options.h"
#include "jobs/exit_status.h"
#include "ports/refresh_port_list.h"

// list: the ports, the one the window would choose marked `*`. With --probe, under each port it asks what
// answered GINF there and the names that stay with the device; ports are asked several at once (see
// WorkerPool), listed in order, and left as they were found.
ExitStatus List(const Options& options, const PortEnumeration& enumerate);
