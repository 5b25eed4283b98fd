#pragma once

#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

// diff --all and apply --all: the job on every port a probe asks, several ports at once (see WorkerPool),
// whatever becomes of the others: each is asked for GINF, and each TQ-73 found is loaded and compared (diff) or
// written, read back and recorded in the receipt when there is one (apply); other ports get nothing beyond GINF.
// One line per port in port order (the differences under it), and a last line that counts what became of them
// all (see Outcome).
// The exit status is the worst of the ports' (see Worse); with no failure, NoPort when no TQ-73 was found,
// TooFew when fewer than `--expect` were set or already matched, and Differs when one differs.
ExitStatus RunBatch(const Options& options, const PortEnumeration& enumerate, const Job& job);
