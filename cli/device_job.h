#pragma once

#include "cli/connection.h"
#include "cli/probe.h"
#include "cli/receipt.h"
#include "cli/setting.h"
#include "cli/write_settings.h"
#include "ports/device_names.h"
#include "ports/port_entry.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One port of a batch, asked and done on its own: what a batch does with it, and what became of it.

// What became of one port.
enum class Outcome {
    Done,     // a TQ-73, set (apply) or found to differ (diff)
    Matched,  // a TQ-73 that already holds the settings
    Failed,   // a TQ-73 that was not done, or a port that could not be asked
    NoAnswer, // a port whose USB identity names no TQ-73, and where none answered
    Skipped,  // a device of another model
};
constexpr std::size_t kOutcomes = 5;

struct OutcomeName {
    const char* line;  // as a port's line and the last line say it
    const char* json;  // as --json says it
    const char* count; // the key of its count in --json
};
using OutcomeNames = std::array<OutcomeName, kOutcomes>;
inline constexpr OutcomeNames kApplyNames = {{{"set", "set", "set"},
                                              {"already matched", "already-matched", "alreadyMatched"},
                                              {"failed", "failed", "failed"},
                                              {"no answer", "no-answer", "noAnswer"},
                                              {"skipped", "skipped", "skipped"}}};
inline constexpr OutcomeNames kDiffNames = {{{"differs", "differs", "differ"},
                                             {"matches", "matches", "match"},
                                             {"failed", "failed", "failed"},
                                             {"no answer", "no-answer", "noAnswer"},
                                             {"skipped", "skipped", "skipped"}}};

struct PortResult {
    Probe probe;
    Outcome outcome = Outcome::Failed;
    ExitStatus status = ExitStatus::Ok;
    std::string message;
    std::vector<Difference> differences;
    bool verified = false;
};

// The settings for one device, chosen by its port and the names that stay with it; none, with the reason in
// `error`, when there are none for it (`apply --undo` with a receipt that has no line for the device).
using SettingsFor = std::function<std::optional<std::vector<Setting>>(const std::string& port, const DeviceNames& names,
                                                                      std::string& error)>;

// What a batch does with a port: `found` with a TQ-73, its port open and its identity known (the probe in the
// result); `failed`, when there is one, with a port that failed before it could be handed to `found` (it would
// not open, or did not answer as the TQ-73 its USB identity names).
struct DeviceJob {
    std::function<PortResult(Connection&, const PortEntry&, const DeviceNames&, PortResult)> found;
    std::function<PortResult(const PortEntry&, const DeviceNames&, PortResult)> failed{};
};

// Opens the port and asks it for GINF; a TQ-73 is handed to `job.found`, any other port is classified (see
// NotAnswered), a failure is handed to `job.failed`, and the port is closed again. With `retry`, a first exchange that
// fails (the port may be probed by another program at the moment it arrives, as ModemManager does) is tried once more a
// second later.
PortResult DoPort(bool trace, const PortEntry& entry, const DeviceNames& names, const DeviceJob& job, bool retry);

// diff: loads the device and compares it with its settings.
DeviceJob DiffJob(const SettingsFor& settingsFor);
// apply: loads the device, writes what differs, reads it back (see WriteSettings) and records it in the
// receipt when there is one, as it does a port that failed before.
DeviceJob ApplyJob(const SettingsFor& settingsFor, const WriteChoices& choices, Receipt* receipt);

// What became of the ports, counted by outcome (as Outcome numbers them), the first `shown` outcomes of the
// count: "3 set, 1 already matched, 1 failed, 1 no answer, 2 skipped", and as JSON {"set": 3, ...}.
using OutcomeCounts = std::array<int, kOutcomes>;
std::string CountsLine(const OutcomeCounts& counts, const OutcomeNames& names, std::size_t shown = kOutcomes);
nlohmann::ordered_json CountsJson(const OutcomeCounts& counts, const OutcomeNames& names,
                                  std::size_t shown = kOutcomes);

// A port's outcome with its status and message, as its line says it: "set, verified", "failed (6): ...".
std::string LineText(const PortResult& done, const OutcomeNames& names);
