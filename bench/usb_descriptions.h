#pragma once

// umockdev descriptions of USB serial devices for the benchmarks' testbeds, as the kernel and udev show them,
// with the attributes and links that a program reading sysfs itself looks for.

#include <algorithm>
#include <string>
#include <string_view>

// An FTDI adapter whose model names no TQ-73.
inline constexpr std::string_view kFtdiAdapter =
    R"(P: /devices/pci0000:00/0000:00:14.0/usb@B/@B-@P/@B-@P:1.0/ttyUSB@N/tty/ttyUSB@N
N: ttyUSB@N
E: DEVNAME=/dev/ttyUSB@N
E: SUBSYSTEM=tty
E: ID_BUS=usb
E: ID_VENDOR_ID=0403
E: ID_MODEL_ID=6001
E: ID_MODEL=FT232R_USB_UART
E: ID_MODEL_FROM_DATABASE=FT232 Serial (UART) IC
E: ID_USB_DRIVER=ftdi_sio
A: dev=188:@N
L: device=../../../ttyUSB@N

P: /devices/pci0000:00/0000:00:14.0/usb@B/@B-@P/@B-@P:1.0/ttyUSB@N
E: DRIVER=ftdi_sio
E: SUBSYSTEM=usb-serial
L: driver=../../../../../../../bus/usb-serial/drivers/ftdi_sio

P: /devices/pci0000:00/0000:00:14.0/usb@B/@B-@P/@B-@P:1.0
E: DEVTYPE=usb_interface
E: DRIVER=ftdi_sio
E: SUBSYSTEM=usb
A: bInterfaceClass=ff
A: bInterfaceNumber=00
L: driver=../../../../../../bus/usb/drivers/ftdi_sio

P: /devices/pci0000:00/0000:00:14.0/usb@B/@B-@P
E: DEVTYPE=usb_device
E: DRIVER=usb
E: SUBSYSTEM=usb
A: idVendor=0403
A: idProduct=6001
A: product=FT232R USB UART
A: bNumInterfaces=1
L: driver=../../../../../bus/usb/drivers/usb
)";

// The description of the device at `index` on USB bus `bus` from its pattern: @B the bus, @P the USB port
// (index + 1), @N the tty's number (index), @S `serial`.
inline std::string Described(std::string_view pattern, int bus, int index, std::string_view serial = "") {
    std::string description;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t mark = std::min(pattern.find('@', at), pattern.size());
        description.append(pattern.substr(at, mark - at));
        if (mark == pattern.size()) {
            break;
        }
        switch (pattern[mark + 1]) {
        case 'B':
            description += std::to_string(bus);
            break;
        case 'P':
            description += std::to_string(index + 1);
            break;
        case 'S':
            description += serial;
            break;
        default:
            description += std::to_string(index);
        }
        at = mark + 2;
    }
    return description;
}
