#pragma once

#include <string>

// A USB serial device in umockdev-record's format, as the kernel and udev show it: the tty first, then its
// parents outwards with their driver links, so that a port's driver and bus are found as on a real system, and
// the properties udev's rules add, the /dev/serial/by-id/ link among them when the device has a serial number.
struct UsbSerialDevice {
    enum class Driver {
        CdcAcm, // ttyACM<number>, as a TQ-73 is
        Ftdi,   // ttyUSB<number>, an FTDI adapter
    };
    Driver driver = Driver::CdcAcm;
    int bus = 1;
    int hubPort = 1; // the device is <bus>-<hubPort>
    int number = 0;
    std::string vendor = "Tokyo"; // udev's ID_VENDOR, the device's manufacturer; none when empty
    std::string model = "TQ-73";  // udev's ID_MODEL, the device's product
    std::string vendorId = "7173";
    std::string productId = "0073";
    std::string serial{}; // none when empty

    // "ttyACM0".
    std::string Node() const;
    // "/dev/serial/by-id/usb-Tokyo_TQ-73_TQ73A0001-if00"; empty without a serial number.
    std::string ById() const;
    std::string Description() const;
};

// An FTDI FT232R adapter, whose model names no TQ-73.
UsbSerialDevice FtdiAdapter(int bus, int hubPort, int number);
