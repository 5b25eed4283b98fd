#include "ports/device_names.h"

// Windows gives a device its COM number when it is first installed and gives it the same one wherever it is
// plugged in again; the USB serial number is not asked for.
DeviceNames DeviceNamesOf(const std::string& port) {
    return {{}, port};
}
