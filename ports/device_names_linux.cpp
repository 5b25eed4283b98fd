#include "ports/device_names.h"

#include <libudev.h>

#include <memory>
#include <sstream>
#include <string_view>

namespace {

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
using UdevDevice = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

std::string Property(udev_device* tty, const char* name) {
    const char* value = udev_device_get_property_value(tty, name);
    return value != nullptr ? value : "";
}

// udev's rules make /dev/serial/by-id/ links from the device's vendor, model and serial number, and list the
// links they made in DEVLINKS, separated by blanks.
std::string ByIdLink(const std::string& devlinks) {
    constexpr std::string_view kById = "/dev/serial/by-id/";
    std::istringstream links(devlinks);
    for (std::string link; links >> link;) {
        if (link.starts_with(kById) && link.size() > kById.size()) {
            return link;
        }
    }
    return {};
}

} // namespace

DeviceNames DeviceNamesOf(const std::string& port) {
    const Udev context(udev_new(), &udev_unref);
    if (!context) {
        return {};
    }
    const UdevDevice tty(udev_device_new_from_subsystem_sysname(context.get(), "tty", port.c_str()),
                         &udev_device_unref);
    if (!tty) {
        return {};
    }
    return {Property(tty.get(), "ID_SERIAL_SHORT"), ByIdLink(Property(tty.get(), "DEVLINKS"))};
}
