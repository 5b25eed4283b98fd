#include "ports/device_names.h"

#include "ports/add_port.h"
#include "ports/instance_id.h"
#include "ports/setup_di_win.h"

// Windows gives a device its COM number when it is first installed and gives it the same one wherever it is
// plugged in again, so the COM name is the lasting one. The serial number is in the device instance id of the
// device whose friendly name names the port.
DeviceNames DeviceNamesOf(const std::string& port) {
    DeviceNames names = {{}, port};
    ForEachDevice([&](const std::string& friendlyName, const std::string& instanceId) {
        PortTable named;
        if (AddPort(named, friendlyName, CodePage::SingleByteOrUtf8) && named.At(0)->port == port) {
            names.serialNumber = SerialOfInstanceId(instanceId);
            return false;
        }
        return true;
    });
    return names;
}
