#include "ports/device_watcher.h"
#include "ports/udev_text.h"

#include <libudev.h>

#include <memory>
#include <string_view>

namespace {

using UdevDevice = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

} // namespace

struct DeviceWatcher::Source {
    Source() : udev(udev_new()) {
        if (udev == nullptr) {
            return;
        }
        // udev's own source, not the kernel's: its events come once the node exists and udev has described the
        // device, so a refresh triggered by them finds the port complete.
        monitor = udev_monitor_new_from_netlink(udev, "udev");
        if (monitor != nullptr && (udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0 ||
                                   udev_monitor_enable_receiving(monitor) < 0)) {
            monitor = udev_monitor_unref(monitor);
        }
    }
    ~Source() {
        udev_monitor_unref(monitor);
        udev_unref(udev);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    struct udev* udev = nullptr;
    udev_monitor* monitor = nullptr;
};

DeviceWatcher::DeviceWatcher() : m_source(std::make_unique<Source>()) {}

DeviceWatcher::~DeviceWatcher() = default;

int DeviceWatcher::Fd() const {
    return m_source->monitor != nullptr ? udev_monitor_get_fd(m_source->monitor) : -1;
}

std::optional<DeviceChange> DeviceWatcher::ReadChange() {
    if (m_source->monitor == nullptr) {
        return std::nullopt;
    }
    const UdevDevice device(udev_monitor_receive_device(m_source->monitor), &udev_device_unref);
    // Virtual terminals and pseudo-terminals come and go without any port changing.
    if (!device || UdevText(udev_device_get_devpath(device.get())).starts_with("/devices/virtual/")) {
        return std::nullopt;
    }
    const std::string_view action = UdevText(udev_device_get_action(device.get()));
    if (action == "add") {
        return DeviceChange{kDbtDeviceArrival, kDbtDevTypPort};
    }
    if (action == "remove") {
        return DeviceChange{kDbtDeviceRemoveComplete, kDbtDevTypPort};
    }
    return std::nullopt;
}
