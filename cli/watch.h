#pragma once

#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

// watch: the job (apply) on every TQ-73 present at the start and on each that is plugged in afterwards, as
// apply --all does it, several at once (see WorkerPool), one line per device as soon as it is done and a running
// count. Each device is done once per run unless `--again` (see Claims). Ends after `--count` devices, or on a
// stop signal once the devices being done are done, with a summary line and the worst status of the devices it
// did (Ok when each was set and read back, or already matched).
ExitStatus Watch(const Options& options, const PortEnumeration& enumerate, const Job& job);
