#pragma once

#include "jobs/exit_status.h"
#include "jobs/job.h"
#include "jobs/outcome.h"
#include "ports/refresh_port_list.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The ports a batch asks, in port order, with the names that stay with each device: those with USB in their
// label, or with `allPorts` every port.
std::vector<Target> BatchTargets(const PortEnumeration& enumerate, bool allPorts);

// diff --all and apply --all: the job on every target, several ports at once (see WorkerPool), whatever becomes of
// the others: each is asked for GINF, and each TQ-73 found is loaded and compared (diff) or written, read back and
// recorded in the receipt when there is one (apply); other ports get nothing beyond GINF. `done` is told of each
// port in the targets' order, as soon as it and those before it are done; the results come back in that order.
std::vector<PortResult> RunBatch(const std::vector<Target>& targets, const Job& job,
                                 const std::function<void(const PortResult&)>& done);

// How a batch ends: the worst of the ports' statuses (see Worse); with no failure, NoPort when no TQ-73 was found
// and TooFew when fewer than `expect` were set or already matched (or, in an undo, had nothing to undo). `notes` say
// why, a line each.
struct BatchEnd {
    ExitStatus status = ExitStatus::Ok;
    std::vector<std::string> notes;
};
BatchEnd ConcludeBatch(const Tally& tally, bool allPorts, std::optional<int> expect);
