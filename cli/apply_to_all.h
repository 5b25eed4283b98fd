#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/setting.h"
#include "ports/refresh_port_list.h"

#include <vector>

// apply --all: asks every port a probe asks for GINF and writes the settings to each TQ-73 found, one after
// another, whatever became of the ones before; other ports get nothing beyond GINF. One line per port, and a
// last line that counts what became of them all. A port is a TQ-73 that failed when it answers as one but is not
// set, when its USB identity names a TQ-73 but it does not answer as one, and when it cannot be opened (it may
// hold one). The exit status is the worst of those failures (see Worse); with none, NoPort when no TQ-73 was
// found and TooFew when fewer than `--expect` were set. Each setting must have passed the window's checks alone.
ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings);
