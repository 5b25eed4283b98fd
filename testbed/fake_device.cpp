#include "testbed/fake_device.h"

#include "testbed/usb_serial_device.h"

#include <string>

namespace {

// Each description starts with the tty and goes outwards through its parents, written as the kernel shows
// them, driver links included, so that a port's driver and bus are found as on a real system; the udev
// properties are those udev's own rules would add. The USB devices are UsbSerialDevice's.

// The 8250 driver's ports sit below its platform device; "type" is the UART it found there.
constexpr FakeDeviceRecord kSerialPort{"ttyS0", "P: /devices/platform/serial8250/tty/ttyS0\n"
                                                "N: ttyS0\n"
                                                "E: DEVNAME=/dev/ttyS0\n"
                                                "E: SUBSYSTEM=tty\n"
                                                "A: dev=4:64\n"
                                                "A: type=4\n"
                                                "\n"
                                                "P: /devices/platform/serial8250\n"
                                                "E: DRIVER=serial8250\n"
                                                "E: SUBSYSTEM=platform\n"
                                                "L: driver=../../../bus/platform/drivers/serial8250\n"};

// The same port with no UART found: type 0, unknown.
constexpr FakeDeviceRecord kPhantomSerialPort{"ttyS0", "P: /devices/platform/serial8250/tty/ttyS0\n"
                                                       "N: ttyS0\n"
                                                       "E: DEVNAME=/dev/ttyS0\n"
                                                       "E: SUBSYSTEM=tty\n"
                                                       "A: dev=4:64\n"
                                                       "A: type=0\n"
                                                       "\n"
                                                       "P: /devices/platform/serial8250\n"
                                                       "E: DRIVER=serial8250\n"
                                                       "E: SUBSYSTEM=platform\n"
                                                       "L: driver=../../../bus/platform/drivers/serial8250\n"};

} // namespace

const FakeDeviceRecord& RecordOf(FakeDevice device) {
    // A TQ-73 without a serial number on USB port 2, and an adapter on port 1.
    static const std::string tq73 = UsbSerialDevice{.hubPort = 2}.Description();
    static const std::string adapter = FtdiAdapter(1, 1, 0).Description();
    static const FakeDeviceRecord kTq73{"ttyACM0", tq73};
    static const FakeDeviceRecord kUsbSerialAdapter{"ttyUSB0", adapter};
    switch (device) {
    case FakeDevice::Tq73:
        return kTq73;
    case FakeDevice::UsbSerialAdapter:
        return kUsbSerialAdapter;
    case FakeDevice::SerialPort:
        return kSerialPort;
    case FakeDevice::PhantomSerialPort:
        return kPhantomSerialPort;
    }
    return kTq73;
}
