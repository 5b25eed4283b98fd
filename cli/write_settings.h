#pragma once

#include "cli/exit_status.h"
#include "cli/setting.h"
#include "device/device_state.h"
#include "link/device_link.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

// One setting whose value a write changes: as the device reports it and as it is wanted, both made safe to show.
struct Difference {
    DevicePort port = DevicePort::A;
    Setting::Field field = Setting::Field::Rate;
    std::string device;
    std::string wanted;

    bool operator==(const Difference&) const = default;
};

// The settings among those named whose values differ from the loaded device's, compared as values (a rate as a
// figure, XON and XOFF as bytes), port A first, each port's in the window's order. Each setting must have
// passed the window's checks alone.
std::vector<Difference> Differences(const DeviceState& state, const std::vector<Setting>& settings);

// "a.rate  9600 -> 38400".
std::string DifferenceLine(const Difference& difference);
// [{"setting": "a.rate", "device": "9600", "file": "38400"}].
nlohmann::ordered_json DifferencesJson(const std::vector<Difference>& differences);

struct WriteChoices {
    bool force = false; // all four commands, whatever changes
    bool verify = true; // read back what was written
};

// What writing settings onto a loaded device came to. The status is the caller's to read; a failure of an
// exchange is also the link's last failure, and has been shown through its reporter.
struct WriteOutcome {
    ExitStatus status = ExitStatus::Ok;
    // What there is to say beyond the link's failure: why nothing was written, which commands the device
    // accepted before a write failed, or each setting that read back otherwise. Empty when all went well.
    std::string message;
    std::vector<Difference> differences;
    // The commands the device accepted, in the order sent.
    std::vector<std::string> written;
    // Everything written was read back as written.
    bool verified = false;
    // What the device holds now, when every write went through: what it read back, or with --no-verify what it
    // accepted; the load where nothing was written. Its rate errors are the last figures the device gave.
    std::optional<DeviceState> after;
};

// Changes the device's loaded settings by those named and checks both ports as the window does; then writes,
// in the window's order, the settings commands whose values change (all four with `force`), and reads back
// (GBRTx, GXCHx) what was written unless told not to. Nothing to change writes nothing. Each setting must have
// passed the window's checks alone.
WriteOutcome WriteSettings(DeviceLink& link, const DeviceState& before, const std::vector<Setting>& settings,
                           const WriteChoices& choices);
