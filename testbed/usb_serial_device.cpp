/*
 * Builds the /dev name, the by-id link and the umockdev-record text of a USB serial port from the
 * struct's fields. Description uses Node and ById and writes the records from the tty outwards:
 * the tty, then for the ftdi_sio driver the usb-serial device between tty and interface, then the
 * interface, then the USB device. Records are separated by a blank line, and the last has none
 * after it. Every sysfs path comes from bus and hubPort. FtdiAdapter fills the struct for the
 * ftdi_sio case with no vendor and no serial number.
 */
#include "testbed/usb_serial_device.h"

#include <algorithm>

// CdcAcm with number 0 gives "ttyACM0"; Ftdi with number 2 gives "ttyUSB2".
std::string UsbSerialDevice::Node() const {
    return (driver == Driver::CdcAcm ? "ttyACM" : "ttyUSB") + std::to_string(number);
}

std::string UsbSerialDevice::ById() const {
    // An empty serial gives an empty string, which Description takes as "no by-id link" when it
    // builds DEVLINKS.
    return serial.empty() ? "" : "/dev/serial/by-id/usb-" + vendor + "_" + model + "_" + serial + "-if00";
}

std::string UsbSerialDevice::Description() const {
    const bool acm = driver == Driver::CdcAcm;
    const std::string node = Node();
    // With bus 1 and hubPort 3, device is ".../usb1/1-3" and interface is ".../usb1/1-3/1-3:1.0".
    const std::string device = "/devices/pci0000:00/0000:00:14.0/usb" + std::to_string(bus) + "/" +
                               std::to_string(bus) + "-" + std::to_string(hubPort);
    const std::string interface = device + "/" + std::to_string(bus) + "-" + std::to_string(hubPort) + ":1.0";
    const std::string driverName = acm ? "cdc_acm" : "ftdi_sio";
    // An FTDI adapter's tty sits below the usb-serial device the driver makes.
    const std::string parent = acm ? interface : interface + "/" + node;
    // The by-id link comes first, and the blank after it only when it exists. The by-path link is
    // always written, with "-port0" added for ftdi_sio; hubPort 3 with cdc_acm gives
    // ".../pci-0000:00:14.0-usb-0:3:1.0".
    std::string links = ById();
    links += (links.empty() ? "" : " ") + std::string("/dev/serial/by-path/pci-0000:00:14.0-usb-0:") +
             std::to_string(hubPort) + ":1.0" + (acm ? "" : "-port0");

    std::string text = "P: " + parent + "/tty/" + node + "\nN: " + node + "\nE: DEVNAME=/dev/" + node +
                       "\nE: SUBSYSTEM=tty\nE: ID_BUS=usb\n";
    text += vendor.empty() ? "" : "E: ID_VENDOR=" + vendor + "\n";
    text += "E: ID_VENDOR_ID=" + vendorId + "\nE: ID_MODEL=" + model + "\nE: ID_MODEL_ID=" + productId + "\n";
    text += acm ? "" : "E: ID_MODEL_FROM_DATABASE=FT232 Serial (UART) IC\n";
    text += serial.empty() ? "" : "E: ID_SERIAL_SHORT=" + serial + "\n";
    // The tty's device link, which programs that read sysfs themselves follow to the USB device.
    const std::string deviceLink = acm ? std::to_string(bus) + "-" + std::to_string(hubPort) + ":1.0" : node;
    // 166 and 188 are the kernel's majors for ttyACM and ttyUSB, and number is the minor. Three
    // levels up from the tty's directory is the parent's parent: for cdc_acm that is the USB
    // device, so "1-3:1.0" names the interface; for ftdi_sio it is the interface, so the node's
    // name names the usb-serial device.
    text += "E: ID_USB_DRIVER=" + driverName + "\nE: DEVLINKS=" + links + "\nA: dev=" + (acm ? "166:" : "188:") +
            std::to_string(number) + "\nL: device=../../../" + deviceLink + "\n\n";
    if (!acm) {
        text += "P: " + parent +
                "\nE: DRIVER=ftdi_sio\nE: SUBSYSTEM=usb-serial\n"
                "L: driver=../../../../../../../bus/usb-serial/drivers/ftdi_sio\n\n";
    }
    text += "P: " + interface + "\nE: DEVTYPE=usb_interface\nE: DRIVER=" + driverName +
            "\nE: SUBSYSTEM=usb\nA: bInterfaceClass=" + (acm ? "02" : "ff") + "\nA: bInterfaceNumber=00\n" +
            "L: driver=../../../../../../bus/usb/drivers/" + driverName + "\n\n";
    text += "P: " + device + "\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: SUBSYSTEM=usb\nA: idVendor=" + vendorId +
            "\nA: idProduct=" + productId + "\n";
    text += vendor.empty() ? "" : "A: manufacturer=" + vendor + "\n";
    // udev's model is the product with its blanks made underscores.
    std::string product = model;
    // The model "FT232R_USB_UART" gives the sysfs product "FT232R USB UART".
    std::ranges::replace(product, '_', ' ');
    text += "A: product=" + product + "\n";
    text += serial.empty() ? "" : "A: serial=" + serial + "\n";
    text += "A: bNumInterfaces=1\nL: driver=../../../../../bus/usb/drivers/usb\n";
    return text;
}

// The fields go in declaration order. The empty vendor leaves out the ID_VENDOR and manufacturer
// lines, and the serial left at its default leaves out the by-id link.
UsbSerialDevice FtdiAdapter(int bus, int hubPort, int number) {
    return {UsbSerialDevice::Driver::Ftdi, bus, hubPort, number, "", "FT232R_USB_UART", "0403", "6001"};
}
