#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

// Carries out a command line that ParseOptions accepted: results on standard output, failures on standard error.
ExitStatus RunCommand(const Options& options, const PortEnumeration& enumerate);
