#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// One of the TQ-73's two serial ports. Port A is always handled before port B.
enum class DevicePort { A, B };

inline constexpr std::array<DevicePort, 2> kDevicePorts = {DevicePort::A, DevicePort::B};

// Where the port's values are in a two-element array: 0 for A, 1 for B.
constexpr std::size_t Index(DevicePort port) {
    return port == DevicePort::A ? 0 : 1;
}

// As the device's commands name the port: 'A' in GBRTA.
constexpr char Letter(DevicePort port) {
    return port == DevicePort::A ? 'A' : 'B';
}

// As a setting and a configuration file name it: "a" in a.rate.
constexpr std::string_view Key(DevicePort port) {
    return port == DevicePort::A ? "a" : "b";
}
