/*
 * Runs one job on many ports at once and reports them in port order. RunBatch enumerates the ports
 * and chooses those to probe. It takes each port's device names first, so the serial column can be
 * sized before anything prints. It then hands one RunJob per port to a WorkerPool in AskingOrder.
 * Every result feeds a Tally, from which Conclusion derives the exit status and its notes on
 * standard error, before the JSON document or the counts line.
 */
#include "cli/batch.h"

#include "cli/json_documents.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/worker_pool.h"
#include "ports/device_names.h"
#include "text/showable_text.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

// The status the batch ends with, with what there is to say about it on standard error.
ExitStatus Conclusion(const Options& options, const Tally& tally) {
    ExitStatus status = tally.Status();
    // No TQ-73 at all raises the status to NoPort. The hint about --all-ports is added only when
    // that option was not given.
    if (tally.Tq73s() == 0) {
        status = Worse(status, ExitStatus::NoPort);
        Print(stderr, "tq73ctl: no TQ-73 found{}\n", options.allPorts ? "" : "; --all-ports asks every port");
    }
    // Only Set and AlreadyMatched count toward --expect. With --expect 3, two set and one already
    // matched make done 3, so TooFew is not raised.
    const int done = tally.Count(Outcome::Set) + tally.Count(Outcome::AlreadyMatched);
    if (options.expect && done < *options.expect) {
        status = Worse(status, ExitStatus::TooFew);
        Print(stderr, "tq73ctl: {} TQ-73{} set or already matched, {} expected\n", done, done == 1 ? "" : "s",
              *options.expect);
    }
    return status;
}

} // namespace

ExitStatus RunBatch(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> ports = PortsToProbe(table, options.allPorts);
    // The names first, so that the lines, printed as each device is done, line up in columns.
    std::vector<Target> targets;
    const std::size_t width = PortColumnWidth(ports);
    std::size_t serialWidth = 1;
    for (const PortEntry* entry : ports) {
        targets.push_back({*entry, DeviceNamesOf(entry->port)});
        serialWidth = std::max(serialWidth, ShowableText(targets.back().names.serialNumber).size());
    }
    const std::span<const Outcome> counted = Counted(job);
    Tally tally;
    std::vector<PortResult> results(ports.size());
    std::vector<std::size_t> tasks(ports.size());
    WorkerPool pool;
    // Tasks are added in AskingOrder but stored by port index, so the loop below can await them in
    // port order whatever order they finish in. Each task writes only its own slot of results.
    for (const std::size_t index : AskingOrder(ports)) {
        tasks[index] = pool.Add([&, index] { results[index] = RunJob(targets[index], job); });
    }
    for (std::size_t index = 0; index < ports.size(); ++index) {
        // Awaiting by index prints a port's line as soon as it and every port before it are done.
        pool.Await(tasks[index]);
        const PortResult& result = results[index];
        tally.Add(result.outcome, result.status);
        // With --json no line is printed per port, but the tally is still added, so the status and
        // counts are the same either way.
        if (options.json) {
            continue;
        }
        const std::string serial = result.names.serialNumber.empty() ? "-" : ShowableText(result.names.serialNumber);
        Print(stdout, "{:<{}}  {:<{}}  {}\n", ShowableText(result.port), width, serial, serialWidth,
              LineText(result.outcome, result.verified, result.status, result.message));
        for (const Difference& difference : result.differences) {
            Print(stdout, "    {}\n", DifferenceLine(difference));
        }
        // Flushed per port, so a reader of a pipe sees each line while later ports are still being
        // asked.
        std::fflush(stdout);
    }
    const ExitStatus status = Conclusion(options, tally);
    if (options.json) {
        PrintJson(RunJson(status, tally, counted, results));
    } else {
        Print(stdout, "{}\n", tally.CountsLine(counted));
    }
    return status;
}
