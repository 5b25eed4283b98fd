#include "cli/watch.h"

#include "cli/output.h"
#include "cli/port_events.h"
#include "cli/stop_signals.h"
#include "cli/workers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::ordered_json;

// How often the ports are listed again when no event comes, and how soon a finished device is told.
constexpr std::chrono::milliseconds kWait{100};

// What one worker came to.
struct Done {
    std::size_t worker = 0;
    PortEntry entry;
    DeviceNames names;
    PortResult result;
    // The device had been done before in this run, and nothing was written.
    bool doneBefore = false;
    double seconds = 0;
};

// The devices done in this run, by what they are known by, shared with the workers.
class Devices {
public:
    // False when the device was done before (or is being done) and is not to be done again.
    bool Claim(const std::string& identity, bool again) {
        const std::lock_guard lock(m_mutex);
        return m_claimed.insert(identity).second || again;
    }
    void Release(const std::string& identity) {
        const std::lock_guard lock(m_mutex);
        m_claimed.erase(identity);
    }
    // A device known only by its port is forgotten with the port: the next one plugged in there is new.
    void PortGone(const std::string& port) { Release("port " + port); }

private:
    std::mutex m_mutex;
    std::set<std::string> m_claimed;
};

std::string IdentityOf(const PortEntry& entry, const DeviceNames& names, const Probe& probe) {
    if (!names.serialNumber.empty()) {
        return "serial " + names.serialNumber;
    }
    return probe.hardwareId.empty() ? "port " + entry.port : "hardware " + probe.hardwareId;
}

bool IsTq73(const PortResult& result) {
    return result.outcome == Outcome::Done || result.outcome == Outcome::Matched || result.outcome == Outcome::Failed;
}

class Watching {
public:
    Watching(const Options& options, const SettingsFor& settingsFor, Receipt* receipt)
        : m_options(options), m_job(ApplyJob(settingsFor, {options.force, options.verify}, receipt)) {}

    ~Watching() {
        for (auto& [number, worker] : m_workers) {
            worker.join();
        }
    }

    // Starts a worker for a port, or keeps it for later when as many are at work as may be.
    void Arrived(const PortEntry& entry, bool justPlugged) {
        m_waiting.push_back({entry, justPlugged});
        StartWaiting();
    }

    void Gone(const std::string& port) { m_devices.PortGone(port); }

    // Tells of every device done since the last call. False once --count devices are done.
    bool Tell() {
        std::deque<Done> done;
        {
            const std::lock_guard lock(m_mutex);
            done.swap(m_done);
        }
        for (const Done& one : done) {
            // A thread that has ended keeps its stack until it is joined: a long run joins each as it ends.
            m_workers.at(one.worker).join();
            m_workers.erase(one.worker);
            --m_running;
            Say(one);
        }
        StartWaiting();
        return !m_options.count || m_counted < *m_options.count;
    }

    // Waits for the devices at work, telling of each as it is done.
    void Finish() {
        m_waiting.clear();
        while (m_running > 0) {
            std::unique_lock lock(m_mutex);
            m_ended.wait(lock, [&] { return !m_done.empty(); });
            lock.unlock();
            Tell();
        }
    }

    ExitStatus Summary() const {
        const std::string counts = CountsLine(m_counts, kApplyNames, kCounted);
        if (m_options.json) {
            Print(stdout, "%s\n",
                  json({{"done", m_counted},
                        {"counts", CountsJson(m_counts, kApplyNames, kCounted)},
                        {"status", static_cast<int>(m_worst)}})
                      .dump()
                      .c_str());
        } else {
            Print(stdout, "watch ended: %s\n", counts.c_str());
        }
        return m_worst;
    }

private:
    struct Waiting {
        PortEntry entry;
        bool justPlugged;
    };

    void StartWaiting() {
        while (!m_waiting.empty() && m_running < kMaxWorkers) {
            const Waiting next = m_waiting.front();
            m_waiting.pop_front();
            const std::size_t number = m_started++;
            m_workers.emplace(number,
                              std::thread([this, next, number] { Work(number, next.entry, next.justPlugged); }));
            ++m_running;
        }
    }

    // On a worker's thread.
    void Work(std::size_t number, const PortEntry& entry, bool justPlugged) {
        const Clock::time_point start = Clock::now();
        Done done{number, entry, DeviceNamesOf(entry.port), {}};
        const auto claimed = [&](Connection& connection, const PortEntry& port, const DeviceNames& names,
                                 PortResult result) {
            const std::string identity = IdentityOf(port, names, result.probe);
            if (!m_devices.Claim(identity, m_options.again)) {
                done.doneBefore = true;
                return result;
            }
            result = m_job.found(connection, port, names, std::move(result));
            if (result.outcome == Outcome::Failed) {
                m_devices.Release(identity);
            }
            return result;
        };
        done.result = DoPort(m_options.trace, entry, done.names, {claimed, m_job.failed}, justPlugged);
        done.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::lock_guard lock(m_mutex);
        m_done.push_back(std::move(done));
        m_ended.notify_all();
    }

    void Say(const Done& done) {
        const PortResult& result = done.result;
        const bool counted = IsTq73(result) && !done.doneBefore;
        if (counted) {
            ++m_counted;
            ++m_counts[static_cast<std::size_t>(result.outcome)];
            m_worst = Worse(m_worst, result.status);
        }
        const std::string serial = done.names.serialNumber.empty() ? "-" : done.names.serialNumber;
        const std::string what = done.doneBefore ? "done before in this run" : LineText(result, kApplyNames);
        if (m_options.json) {
            Print(stdout, "%s\n",
                  json({{"port", done.entry.port},
                        {"serial", done.names.serialNumber},
                        {"result",
                         done.doneBefore ? "done-before" : kApplyNames[static_cast<std::size_t>(result.outcome)].json},
                        {"status", static_cast<int>(result.status)},
                        {"message", result.message},
                        {"seconds", done.seconds},
                        {"differences", DifferencesJson(result.differences)}})
                      .dump(-1, ' ', false, json::error_handler_t::replace)
                      .c_str());
        } else {
            Print(stdout, "%s  %s  %s  %.2f s\n", serial.c_str(), done.entry.port.c_str(), what.c_str(), done.seconds);
            if (counted) {
                Print(stdout, "%d done: %s\n", m_counted, CountsLine(m_counts, kApplyNames, kCounted).c_str());
            }
        }
        std::fflush(stdout);
    }

    // watch counts the TQ-73s it did: set, already matched and failed, the first three outcomes.
    static constexpr std::size_t kCounted = 3;

    const Options& m_options;
    const DeviceJob m_job;
    Devices m_devices;
    std::deque<Waiting> m_waiting;
    std::map<std::size_t, std::thread> m_workers;
    std::size_t m_started = 0;
    std::size_t m_running = 0;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::deque<Done> m_done;
    int m_counted = 0;
    OutcomeCounts m_counts{};
    ExitStatus m_worst = ExitStatus::Ok;
};

} // namespace

ExitStatus Watch(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                 Receipt* receipt) {
    StopGentlyOnStopSignals();
    PortEvents events;
    Watching watching(options, settingsFor, receipt);
    std::map<std::string, PortEntry> present;
    bool first = true;
    Print(stderr, "tq73ctl: watching for TQ-73s%s; Ctrl-C ends\n",
          options.count ? (" until " + std::to_string(*options.count) + " are done").c_str() : "");
    while (!StopAsked()) {
        PortTable table;
        enumerate(table);
        std::map<std::string, PortEntry> now;
        for (const PortEntry* entry : PortsToProbe(table, options.allPorts)) {
            now.emplace(entry->port, *entry);
        }
        for (const auto& [port, entry] : present) {
            if (!now.contains(port)) {
                watching.Gone(port);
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
