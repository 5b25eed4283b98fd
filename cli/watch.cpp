#include "cli/watch.h"

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/json_documents.h"
#include "cli/output.h"
#include "cli/receipt.h"
#include "cli/stop_signals.h"
#include "cli/worker_pool.h"
#include "ports/device_names.h"
#include "ports/port_events.h"
#include "text/showable_text.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// How often the ports are listed again when no event comes, and how soon a finished device is told.
constexpr std::chrono::milliseconds kWait{100};

// One port's work, shared by the worker that does it and the loop that tells of it.
struct Task {
    Target target;
    PortResult result{};
    double seconds = 0;
};

class Watching {
public:
    Watching(const Options& options, const Job& job) : m_options(options), m_job(job) {}

    // Works on a port as soon as a worker is free.
    void Arrived(const PortEntry& entry, bool justPlugged) {
        auto task = std::make_shared<Task>(
            Task{{entry, DeviceNamesOf(entry.port), justPlugged ? Target::Found::Plugged : Target::Found::Listed}});
        const std::size_t number = m_pool.Add([this, task] { Work(*task); });
        m_tasks.emplace(number, std::move(task));
    }

    // Tells of every device done since the last call, waiting up to `wait` for one. False once --count devices
    // are done, or once the receipt has been given up.
    bool Tell(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
        for (const std::size_t number : m_pool.TakeEnded(wait)) {
            const std::shared_ptr<Task> task = std::move(m_tasks.at(number));
            m_tasks.erase(number);
            if (task->result.outcome != Outcome::NotStarted) {
                Say(*task);
            }
        }
        if (m_job.receipt != nullptr && !m_job.receipt->Failure().empty()) {
            return false;
        }
        return !m_options.count || m_tally.Tq73s() < *m_options.count;
    }

    // Waits for the devices at work, telling of each as it is done; those not begun are left.
    void Finish() {
        m_ending = true;
        while (m_pool.Unfinished() > 0) {
            Tell(kWait);
        }
        Tell();
    }

    ExitStatus Summary() const {
        if (m_options.json) {
            PrintJsonLine(WatchEndJson(m_tally));
        } else {
            Print(stdout, "watch ended: {}\n", m_tally.CountsLine(kWatchCounted));
        }
        return m_tally.Status();
    }

private:
    // On a worker's thread.
    void Work(Task& task) {
        if (m_ending) {
            // The run was ending when a worker came to it.
            task.result.outcome = Outcome::NotStarted;
            return;
        }
        const Clock::time_point start = Clock::now();
        task.result = RunJob(task.target, m_job);
        task.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }

    void Say(const Task& task) {
        const PortResult& result = task.result;
        m_tally.Add(result.outcome, result.status);
        if (m_options.json) {
            PrintJsonLine(WatchDeviceJson(result, task.seconds));
        } else {
            const std::string serial =
                result.names.serialNumber.empty() ? "-" : ShowableText(result.names.serialNumber);
            Print(stdout, "{}  {}  {}  {:.2f} s\n", ShowableText(result.port), serial,
                  LineText(result.outcome, result.verified, result.status, result.message), task.seconds);
            if (IsTq73(result.outcome)) {
                Print(stdout, "{} done: {}\n", m_tally.Tq73s(), m_tally.CountsLine(kWatchCounted));
            }
        }
        std::fflush(stdout);
    }

    const Options& m_options;
    const Job& m_job;
    Tally m_tally;
    std::atomic<bool> m_ending = false;
    std::map<std::size_t, std::shared_ptr<Task>> m_tasks;
    // Last, so that it is gone, its workers joined, before what they use.
    WorkerPool m_pool;
};

} // namespace

ExitStatus Watch(const Options& options, const PortEnumeration& enumerate, const Job& asked) {
    StopGentlyOnStopSignals();
    Job job = asked;
    PortEvents events;
    Claims claims(options.again, options.count);
    job.claims = &claims;
    Watching watching(options, job);
    std::map<std::string, PortEntry> present;
    bool first = true;
    Print(stderr, "tq73ctl: watching for TQ-73s{}; Ctrl-C ends\n",
          options.count ? fmt::format(" until {} are done", *options.count) : "");
    // Output that cannot be written stops it as a first stop signal does.
    while (!StopAsked() && !OutputFailed()) {
        PortTable table;
        enumerate(table);
        std::map<std::string, PortEntry> now;
        for (const PortEntry* entry : PortsToProbe(table, options.allPorts)) {
            now.emplace(entry->port, *entry);
        }
        for (const auto& [port, entry] : present) {
            if (!now.contains(port)) {
                claims.PortGone(port);
            }
        }
        for (const auto& [port, entry] : now) {
            if (!present.contains(port)) {
                watching.Arrived(entry, !first);
            }
        }
        present = std::move(now);
        first = false;
        if (!watching.Tell()) {
            break;
        }
        events.Wait(kWait);
    }
    watching.Finish();
    return watching.Summary();
}

namespace watch_command {

constexpr std::string_view kUsage[] = {
    "[--all-ports] [--count N] [--again] [--json] [--force] [--no-verify] [--receipt RECEIPT] FILE"};
constexpr const OptionDefinition* kOptions[] = {&option::kAllPorts, &option::kCount, &option::kAgain,
                                                &option::kJson,     &option::kForce, &option::kNoVerify,
                                                &option::kReceipt};
constexpr std::string_view kExamples[] = {"watch --receipt line.jsonl ref.json  set each TQ-73 plugged in"};

ExitStatus RunWatch(const Options& options, const PortEnumeration& enumerate) {
    return RunJobCommand(options, enumerate, Job::Action::Apply, SettingsFrom::File, Watch);
}

} // namespace watch_command

extern constinit const CommandDefinition kWatchCommand{
    .name = "watch",
    .usage = watch_command::kUsage,
    .description =
        "a production line: applies FILE to every TQ-73 present and to each plugged in afterwards, as apply --all "
        "does, several at once, one line per device as it is done and a running count. A device is known by its "
        "USB serial number (else its hardware id, else its port) and done once per run, unless --again; one that "
        "failed is tried again when plugged in again. Ends after --count N devices, or on Ctrl-C once the devices "
        "at work are done, with a summary line",
    .options = watch_command::kOptions,
    .rules = {},
    .operands = {"FILE"},
    .examples = watch_command::kExamples,
    .run = watch_command::RunWatch,
};
