#pragma once

#include "cli/setting.h"
#include "device/load_device.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What `get` reads off a device.
struct DeviceState {
    std::string port;
    DeviceIdentity identity;
    std::array<LineSettings, 2> lines;
    std::array<FlowCharacters, 2> characters;
};

// A load's listener that keeps each port's settings in `state`, which must outlive it.
LoadListener KeepIn(DeviceState& state);

// The configuration file of `get --json` and `apply` (format "tq73ctl", version 1): the device's identity,
// for the reader only, and both ports' settings as the device gave them.
std::string ConfigurationJson(const DeviceState& state);

// The settings a configuration file names. None, with the reason in `error`, when the text is no JSON, is not
// this format, names a key it does not know, or gives a value of the wrong type.
std::optional<std::vector<Setting>> ParseConfiguration(std::string_view text, std::string& error);
