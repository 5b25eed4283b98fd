#pragma once

#include "ports/device_change.h"

#include <memory>
#include <optional>

// Follows serial ports being plugged in and removed, through udev's device events. The window watches Fd()
// and calls ReadChange() whenever it is readable. Linux only: on Windows the window is told itself
// (WM_DEVICECHANGE).
class DeviceWatcher {
public:
    DeviceWatcher();
    ~DeviceWatcher();
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // The descriptor that becomes readable when an event is pending; -1 when the system offers no events.
    int Fd() const;
    // Reads one pending event. None when nothing is pending or the event is not a port arriving or leaving.
    std::optional<DeviceChange> ReadChange();

private:
    // udev's own watching, kept out of sight so that the window needs no udev header.
    struct Source;
    std::unique_ptr<Source> m_source;
};
