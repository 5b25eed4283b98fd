#pragma once

#include "cli/configuration.h"
#include "cli/setting.h"
#include "device/apply_to_device.h"
#include "link/device_link.h"
#include "link/reporter.h"
#include "link/result.h"

#include <string>
#include <vector>

// What writing settings onto a loaded device came to.
struct WriteOutcome {
    Result result = kResultOk;
    // After a failure in the middle of the writes: which commands the device accepted. Empty otherwise.
    std::string accepted;
    AppliedSettings applied;
};

// Changes the device's loaded settings by those named, checks both ports as the window does and writes the four
// settings commands. Each setting must have passed the window's checks alone. A failure has been shown through
// the reporter.
WriteOutcome WriteSettings(DeviceLink& link, Reporter& reporter, const DeviceState& state,
                           const std::vector<Setting>& settings);
