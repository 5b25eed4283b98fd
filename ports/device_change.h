#pragma once

#include <cstdint>

// The device-change notification the window reacts to, in the codes Windows gives it (DBT_DEVICEARRIVAL,
// DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT of <dbt.h>, under names of their own so that both can be in
// scope); on other systems the device watcher produces the same two notifications.
inline constexpr std::uint32_t kDbtDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDbtDeviceRemoveComplete = 0x8004;
inline constexpr std::uint32_t kDbtDevTypPort = 3;

struct DeviceChange {
    std::uint32_t event;
    std::uint32_t deviceType;

    friend bool operator==(const DeviceChange&, const DeviceChange&) = default;
};
