#pragma once

#include "cli/options.h"
#include "jobs/exit_status.h"
#include "jobs/job.h"
#include "ports/refresh_port_list.h"

// get, diff, set and apply: the job on the port named with -p, else on the port chosen (see ChoosePort), or with
// --all on every TQ-73 found (see RunBatch), printed as it goes. The exit status is the run's (see Tally and
// ConcludeBatch).
ExitStatus RunOneOrAll(const Options& options, const PortEnumeration& enumerate, const Job& job);
