#include "jobs/watch_loop.h"

#include "jobs/probe.h"
#include "jobs/work_gate.h"
#include "jobs/worker_pool.h"
#include "ports/device_names.h"
#include "ports/port_events.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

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
    Watching(const Job& job, WatchListener& listener) : m_job(job), m_listener(listener) {}

    // Works on a port as soon as a worker is free.
    void Arrived(const PortEntry& entry, bool justPlugged) {
        auto task = std::make_shared<Task>(
            Task{{entry, DeviceNamesOf(entry.port), justPlugged ? Target::Found::Plugged : Target::Found::Listed}});
        const std::size_t number = m_pool.Add([this, task] { Work(*task); });
        m_tasks.emplace(number, std::move(task));
    }

    // Tells the listener of every device done since the last call, waiting up to `wait` for one.
    void TellDone(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
        for (const std::size_t number : m_pool.TakeEnded(wait)) {
            const std::shared_ptr<Task> task = std::move(m_tasks.at(number));
            m_tasks.erase(number);
            if (task->result.outcome != Outcome::NotStarted) {
                m_tally.Add(task->result.outcome, task->result.status);
                m_listener.DeviceDone(task->result, task->seconds, m_tally);
            }
        }
    }

    // Waits for the devices at work, telling of each as it is done; those not begun are left (see WorkGate).
    Tally Finish() {
        while (m_pool.Unfinished() > 0) {
            TellDone(kWait);
        }
        TellDone();
        return m_tally;
    }

private:
    // On a worker's thread.
    void Work(Task& task) {
        const Clock::time_point start = Clock::now();
        task.result = RunJob(task.target, m_job);
        task.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }

    const Job& m_job;
    WatchListener& m_listener;
    Tally m_tally;
    std::map<std::size_t, std::shared_ptr<Task>> m_tasks;
    // Last, so that it is gone, its workers joined, before what they use.
    WorkerPool m_pool;
};

} // namespace

Tally Watch(const WatchChoices& choices, const PortEnumeration& enumerate, const Job& asked, WatchListener& listener) {
    Job job = asked;
    PortEvents events;
    Claims claims(choices.again);
    job.claims = &claims;
    // A gate of its own when the caller gave none, so that the end of the run can close it.
    WorkGate ownGate(job.receipt, std::nullopt);
    WorkGate& gate = job.gate != nullptr ? *job.gate : ownGate;
    job.gate = &gate;
    Watching watching(job, listener);
    std::map<std::string, PortEntry> present;
    bool first = true;
    while (!listener.StopAsked()) {
        PortTable table;
        enumerate(table);
        std::map<std::string, PortEntry> now;
        for (const PortEntry* entry : PortsToProbe(table, choices.allPorts)) {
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
        watching.TellDone();
        if (gate.Why() != WorkGate::Closed::No) {
            break;
        }
        events.Wait(kWait);
    }
    gate.End();
    return watching.Finish();
}
