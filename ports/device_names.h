#pragma once

#include <string>

// The names of the device behind a port that stay with it when it moves to another socket, where its port
// name may change. Empty where the system gives none.
struct DeviceNames {
    // The serial number the device reports over USB.
    std::string serialNumber;
    // A port name that always reaches this device and that -p takes: its /dev/serial/by-id/ link on Linux;
    // on Windows the COM name itself, which Windows keeps per device.
    std::string lastingPort;
};

// The names of the device behind `port`, the system's name of the port (`ttyACM0`, `COM5`).
DeviceNames DeviceNamesOf(const std::string& port);
