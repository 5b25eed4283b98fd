#pragma once

#include "device/load_device.h"
#include "protocol/port_settings.h"

#include <array>
#include <string>

// A loaded device: the port it was loaded from, who it says it is, and both ports' settings.
struct DeviceState {
    std::string port;
    DeviceIdentity identity;
    std::array<LineSettings, 2> lines;
    std::array<FlowCharacters, 2> characters;
};

// A load's listener that keeps each port's settings in `state`, which must outlive it.
LoadListener KeepIn(DeviceState& state);
