/*
 * BatchTargets fills a port table, keeps the ports PortsToProbe picks and pairs each with its
 * device names. RunBatch queues one RunJob per target on a WorkerPool in AskingOrder, each writing
 * only its own result slot, then awaits and reports them in target order. ConcludeBatch folds
 * NoPort and TooFew into the tally's status.
 */
#include "jobs/batch.h"

#include "jobs/probe.h"
#include "jobs/worker_pool.h"
#include "ports/device_names.h"

#include <fmt/format.h>

std::vector<Target> BatchTargets(const PortEnumeration& enumerate, bool allPorts) {
    PortTable table;
    enumerate(table);
    std::vector<Target> targets;
    for (const PortEntry* entry : PortsToProbe(table, allPorts)) {
        targets.push_back({*entry, DeviceNamesOf(entry->port)});
    }
    return targets;
}

std::vector<PortResult> RunBatch(const std::vector<Target>& targets, const Job& job,
                                 const std::function<void(const PortResult&)>& done) {
    // Pointers into `targets`, which outlives the pool, for AskingOrder to rank.
    std::vector<const PortEntry*> ports;
    for (const Target& target : targets) {
        ports.push_back(&target.entry);
    }
    std::vector<PortResult> results(targets.size());
    std::vector<std::size_t> tasks(targets.size());
    WorkerPool pool;
    for (const std::size_t index : AskingOrder(ports)) {
        // Tasks hold references to `results`, `targets` and `job`; the loop below awaits every
        // index before returning.
        tasks[index] = pool.Add([&, index] { results[index] = RunJob(targets[index], job); });
    }
    // Reports keep target order: if target 2 finishes first, its `done` waits until 0 and 1 have
    // been awaited and reported.
    for (std::size_t index = 0; index < targets.size(); ++index) {
        pool.Await(tasks[index]);
        done(results[index]);
    }
    return results;
}

BatchEnd ConcludeBatch(const Tally& tally, bool allPorts, std::optional<int> expect) {
    BatchEnd end{tally.Status(), {}};
    // Worse keeps a failure ranked above NoPort: ExchangeFailed (rank 2) against NoPort (rank 9)
    // stays ExchangeFailed.
    if (tally.Tq73s() == 0) {
        end.status = Worse(end.status, ExitStatus::NoPort);
        end.notes.push_back(fmt::format("no TQ-73 found{}", allPorts ? "" : "; --all-ports asks every port"));
    }
    // An undo leaves a device whose lines wrote nothing as the receipt found it, which is what it is for.
    const int done =
        tally.Count(Outcome::Set) + tally.Count(Outcome::AlreadyMatched) + tally.Count(Outcome::NothingToUndo);
    // With `expect` 3 and one Set plus one AlreadyMatched, done is 2: TooFew, noted "2 TQ-73s set
    // or already matched, 3 expected".
    if (expect && done < *expect) {
        end.status = Worse(end.status, ExitStatus::TooFew);
        end.notes.push_back(
            fmt::format("{} TQ-73{} set or already matched, {} expected", done, done == 1 ? "" : "s", *expect));
    }
    return end;
}
