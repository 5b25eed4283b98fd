#pragma once

// tq73ctl with many devices at once, in a umockdev testbed with several USB devices, each with its serial
// number and /dev/serial/by-id/ link, and a simulator behind each: three TQ-73s, a TQ-74 and a silent port.
// An on-board serial port has no USB in its label, so only --all-ports asks it.

#include "sim/device.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "testbed/usb_serial_device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

struct Unit {
    std::string node;
    std::string serial;
    std::string usbModel;
    tq73sim::Identity identity;
    tq73sim::Faults faults;

    // The device on USB port n, at ttyACM<n>.
    UsbSerialDevice Usb(std::size_t n) const;
    std::string ById() const { return Usb(1).ById(); }
};

inline const std::array<Unit, 5> kUnits = {{
    {"ttyACM1", "TQ73A0001", "TQ-73", {.hardwareId = "TQ73-0001"}, {}},
    {"ttyACM2", "TQ73A0002", "TQ-73", {.hardwareId = "TQ73-0002", .firmwareVersion = 124}, {}},
    {"ttyACM3", "TQ73A0003", "TQ-73", {.hardwareId = "TQ73-0003"}, {}},
    {"ttyACM4", "TQ74A0001", "TQ-74", {.model = "TQ-74", .hardwareId = "TQ74-0001"}, {}},
    {"ttyACM5", "SIL00001", "Serial_Adapter", {}, {.silent = true}},
}};
inline constexpr std::size_t kTq73s = 3;

// A CDC-ACM device on USB port n, as umockdev-record writes it.
std::string Description(std::size_t n, const Unit& unit);

inline const std::string kConfiguration = R"({"format":"tq73ctl","version":1,"a":{"rate":"38400"},"b":{"parity":"E"}})";

class ManyDevices : public testing::Test {
protected:
    void SetUp() override;

    Strings Received(std::size_t unit) const;
    // Waits until the unit has received the first write of kConfiguration, while it answers.
    void AwaitFirstWrite(std::size_t unit) const;
    // Unplugs the unit as soon as it has received that write.
    void UnplugOnceWriting(std::size_t unit);
    bool IsSet(std::size_t unit) const;

    Testbed testbed;
    std::array<tq73sim::Device, kUnits.size()> devices;
    std::array<std::optional<tq73sim::Server>, kUnits.size()> servers;
};

// The entry of a JSON document's ports for this port; none when there is none.
const nlohmann::json* PortNamed(const nlohmann::json& ports, const std::string& port);

// How many of the commands received write settings.
std::size_t Writes(const Strings& received);
