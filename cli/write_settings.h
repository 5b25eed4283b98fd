#pragma once

#include "cli/configuration.h"
#include "cli/setting.h"
#include "device/apply_to_device.h"
#include "link/device_link.h"
#include "link/result.h"

#include <string>
#include <vector>

// What writing settings onto a loaded device came to.
struct WriteOutcome {
    Result result = kResultOk;
    // Why nothing was written: a value the window's checks refuse; empty when the commands went out.
    std::string refusal;
    // After a failure in the middle of the writes: which commands the device accepted. Empty otherwise.
    std::string accepted;
    AppliedSettings applied;
};

// Changes the device's loaded settings by those named, checks both ports as the window does and writes the four
// settings commands. Each setting must have passed the window's checks alone. A failure of the writes has been
// shown through the link's reporter and is its last.
WriteOutcome WriteSettings(DeviceLink& link, const DeviceState& state, const std::vector<Setting>& settings);
