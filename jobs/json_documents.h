#pragma once

#include "device/device_state.h"
#include "jobs/outcome.h"
#include "jobs/port_result.h"
#include "ports/device_names.h"
#include "ports/port_entry.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// tq73ctl's JSON, one vocabulary for every command and the receipt (schemas/*.schema.json describe each kind).
// Every document, and every line of a JSON Lines stream, begins with "format", which names its kind, and
// "version", the version of that kind's contract: a version may gain keys, never lose one or give one another
// meaning, so a reader ignores keys it does not know. A port's keys come in one order wherever they appear: port,
// serial, link, probe, model, firmware, hardwareId, outcome, status, message, and then what the command found.
struct DocumentKind {
    std::string_view format;
    int version;
};
// get --json; apply and watch take it. Its version is that of every configuration file saved so far.
inline constexpr DocumentKind kConfigurationDocument{"tq73ctl", 1};
inline constexpr DocumentKind kListDocument{"tq73ctl-list", 1};
// diff, set and apply, on one port or with --all.
inline constexpr DocumentKind kRunDocument{"tq73ctl-run", 1};
// watch: a line per device, and one when it ends.
inline constexpr DocumentKind kWatchDocument{"tq73ctl-watch", 1};
// A receipt: a line per stage of a device's write.
inline constexpr DocumentKind kReceiptDocument{"tq73ctl-receipt", 1};

// {"format": ..., "version": ...}, to which a document's own keys are added.
nlohmann::ordered_json DocumentHead(DocumentKind kind);

// The configuration file: the device it was saved from, for the reader only, and both ports' settings as the
// device gave them, made safe to show.
struct Configuration {
    DeviceState state;
    DeviceNames names;
};
void to_json(nlohmann::ordered_json& json, const Configuration& configuration);

// {"setting": "a.rate", "device": "9600", "wanted": "38400"}.
void to_json(nlohmann::ordered_json& json, const Difference& difference);

// What became of one port, with what the device held before and after, as configurations (null when unknown).
void to_json(nlohmann::ordered_json& json, const PortResult& result);

// A port as list shows it; with --probe, the names that stay with the device and what answered there (none
// when the port was not asked).
struct ListedPort {
    PortEntry entry;
    bool preferred = false;
    bool probed = false;
    DeviceNames names{};
    std::optional<Probe> probe{};
};
void to_json(nlohmann::ordered_json& json, const ListedPort& port);

// diff, set and apply: the run's status, the counts of the outcomes it counts, and each port, in port order
// (none when no port was found).
nlohmann::ordered_json RunJson(ExitStatus status, const Tally& tally, std::span<const Outcome> counted,
                               const std::vector<PortResult>& ports);

// watch: the line of a device done in `seconds`, and the line that ends the run.
nlohmann::ordered_json WatchDeviceJson(const PortResult& result, double seconds);
nlohmann::ordered_json WatchEndJson(const Tally& tally);
