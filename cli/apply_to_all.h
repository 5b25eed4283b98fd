#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/setting.h"
#include "ports/refresh_port_list.h"

#include <vector>

// apply --all: asks every port a probe asks for GINF and writes the settings to each TQ-73 found, one after
// another, whatever became of the ones before; other ports get nothing beyond GINF. One line per port. The
// exit status is the highest of the TQ-73s' and of the ports that could not be opened (they may hold one), so 0
// says every TQ-73 found was set; no TQ-73 and no such port is NoPort. Each setting must have passed the
// window's checks alone.
ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings);
