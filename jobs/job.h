#pragma once

#include "device/device_state.h"
#include "jobs/job_listener.h"
#include "jobs/outcome.h"
#include "jobs/port_result.h"
#include "jobs/receipt_record.h"
#include "jobs/setting.h"
#include "jobs/write_settings.h"
#include "ports/device_names.h"
#include "ports/port_entry.h"

#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class Receipt;
class WorkGate;

// watch's devices, each done once per run unless `again`. A device is known by its USB serial number, else by its
// GINF hardware id, else by its port; one known by its port is forgotten when the port goes. A device is claimed
// while it is being done; one that fails is let go, to be tried again when it is plugged in again.
class Claims {
public:
    explicit Claims(bool again) : m_again(again) {}

    // False when the device was done before in this run, or is being done, and is not to be done again.
    bool Claim(const std::string& identity);
    void Release(const std::string& identity);
    void PortGone(const std::string& port);

    static std::string IdentityOf(const std::string& port, const DeviceNames& names, const std::string& hardwareId);

private:
    const bool m_again;
    std::mutex m_mutex;
    std::set<std::string> m_claimed;
};

// What to do with each port: data that every port of a run shares.
struct Job {
    enum class Action {
        Get,   // load the device
        Diff,  // load it and compare it with `settings`
        Apply, // load it, write what differs from `settings`, read it back
        Undo,  // as Apply, with the settings the receipt's latest line that wrote to the device found it with
    };
    Action action = Action::Get;
    // Diff and Apply: the same for every device. Each must have passed the window's checks alone.
    std::vector<Setting> settings{};
    // Undo: the receipt's lines, and its path for messages.
    std::vector<ReceiptRecord> undoRecords{};
    std::string undoPath{};
    WriteChoices choices{};
    // Apply and Undo: records each device tried, when there is one.
    Receipt* receipt = nullptr;
    // Whether more work may begin, the receipt given up included; none: always. Every command's job has one.
    WorkGate* gate = nullptr;
    // watch: each device once per run.
    Claims* claims = nullptr;
    // Told of a named port's failures and, with `trace`, of every line; none tells nothing.
    JobListener* listener = nullptr;
    bool trace = false;

    bool Writes() const { return action == Action::Apply || action == Action::Undo; }
};

// The outcomes a run of diff, set or apply counts, in the order its counts line says them.
std::span<const Outcome> Counted(const Job& job);

// Works on one port as the job says, from opening it to closing it, and says what became of it. A named port is
// opened and loaded; one a search found is asked for GINF first, and only a TQ-73 is loaded (see Outcome). Apply
// and Undo write only what differs (all four with --force) and read it back. With a receipt, a device about to
// be written gets its `writing` line before the first command, and is left untouched when the line cannot be
// written; every device tried gets a `done` line, and fails when it cannot. Once the job's gate is closed (see
// WorkGate), a port is not started, and a TQ-73 that answered is not loaded. Nothing is printed: a named port's
// failures and the trace go to the job's listener.
PortResult RunJob(const Target& target, const Job& job);
