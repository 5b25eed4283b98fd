#include "ports/device_watcher.h"

// Windows tells the window itself of ports coming and going (WM_DEVICECHANGE): there is nothing to watch.
struct DeviceWatcher::Source {};

DeviceWatcher::DeviceWatcher() : m_source(std::make_unique<Source>()) {}

DeviceWatcher::~DeviceWatcher() = default;

int DeviceWatcher::Fd() const {
    return -1;
}

std::optional<DeviceChange> DeviceWatcher::ReadChange() {
    return std::nullopt;
}
