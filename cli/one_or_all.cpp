#include "cli/one_or_all.h"

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/port_lines.h"
#include "cli/port_report.h"
#include "jobs/batch.h"
#include "jobs/configuration.h"
#include "jobs/json_documents.h"
#include "ports/device_names.h"

#include <cstdio>

namespace {

// get, diff, set and apply on one port, the one named or chosen: a run of one. The port's failures have been
// shown as they happened; what there is to say beyond them is said here. With --json, diff, set and apply print
// the run's document whatever became of the port, get the configuration when it was loaded.
ExitStatus RunOne(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    ExitStatus status = ExitStatus::Ok;
    const std::optional<std::string> port = ChoosePort(options, enumerate, job.Writes(), status);
    Tally tally;
    std::vector<PortResult> results;
    if (port) {
        results.push_back(RunJob({{"", *port}, DeviceNamesOf(*port), Target::Found::Named}, job));
        for (const std::string& note : results.front().notes) {
            PrintError(note);
        }
        tally.Add(results.front().outcome, results.front().status);
        status = tally.Status();
    }
    if (options.json && job.action != Job::Action::Get) {
        PrintJson(RunJson(status, tally, Counted(job), results));
        return status;
    }
    if (!port || results.front().status != ExitStatus::Ok) {
        return status;
    }
    if (options.json) {
        PrintJson(Configuration{*results.front().before, results.front().names});
    } else {
        PrintPortReport(results.front(), job.action, options.verify);
    }
    return status;
}

// diff --all and apply --all: one line per port in port order, the differences under it, and a last line that
// counts what became of them all.
ExitStatus RunAll(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    const std::vector<Target> targets = BatchTargets(enumerate, options.allPorts);
    // The names first, so that the lines, printed as each device is done, line up in columns.
    const PortColumns columns = ColumnsOf(targets);
    Tally tally;
    const std::vector<PortResult> results = RunBatch(targets, job, [&](const PortResult& result) {
        tally.Add(result.outcome, result.status);
        if (!options.json) {
            PrintPortLine(result, columns);
            PrintDifferences(result.differences, "    ");
            std::fflush(stdout);
        }
    });
    const BatchEnd end = ConcludeBatch(tally, options.allPorts, options.expect);
    for (const std::string& note : end.notes) {
        PrintError(note);
    }
    if (options.json) {
        PrintJson(RunJson(end.status, tally, Counted(job), results));
    } else {
        Print(stdout, "{}\n", tally.CountsLine(Counted(job)));
    }
    return end.status;
}

} // namespace

ExitStatus RunOneOrAll(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    return options.all ? RunAll(options, enumerate, job) : RunOne(options, enumerate, job);
}
