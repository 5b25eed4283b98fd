/*
 * Helpers for the ManyDevices fixture. SetUp plugs in an on-board serial port, then adds each unit
 * of kUnits to the testbed as a USB device, configures that unit's simulator, and attaches a
 * server to the node's master end. The other members read a simulator's transcript as a list of
 * commands, or edit the testbed through the same descriptions SetUp added. PortNamed and Writes
 * inspect what tq73ctl printed or what a device received.
 */
#include "tests/cli/many_devices.h"

#include "tests/support/commands_received.h"

#include <algorithm>
#include <chrono>
#include <thread>

// Hub port and device number are both n, so unit i, added as n = i + 1, gets node ttyACM<i+1>.
UsbSerialDevice Unit::Usb(std::size_t n) const {
    UsbSerialDevice usb;
    usb.hubPort = usb.number = static_cast<int>(n);
    usb.model = usbModel;
    usb.serial = serial;
    return usb;
}

std::string Description(std::size_t n, const Unit& unit) {
    return unit.Usb(n).Description();
}

void ManyDevices::SetUp() {
    ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
    ASSERT_TRUE(testbed.Plug(FakeDevice::SerialPort));
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        ASSERT_TRUE(testbed.Add(Description(i + 1, kUnits[i])));
        devices[i].SetIdentity(kUnits[i].identity);
        devices[i].SetFaults(kUnits[i].faults);
        // The simulator gets its identity and faults before its server is attached to the node.
        servers[i].emplace(devices[i], testbed.MasterFd(kUnits[i].node));
    }
}

Strings ManyDevices::Received(std::size_t unit) const {
    return CommandsReceived(devices[unit].transcript());
}

void ManyDevices::AwaitFirstWrite(std::size_t unit) const {
    // Polls every 5 ms and returns at the deadline even if the write never came.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::ranges::count(Received(unit), "SBRTA,38400,8,N,1,N") == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ManyDevices::UnplugOnceWriting(std::size_t unit) {
    AwaitFirstWrite(unit);
    // The same description SetUp added, with unit index 0 on USB port 1.
    testbed.Unplug(Description(unit + 1, kUnits[unit]));
}

bool ManyDevices::IsSet(std::size_t unit) const {
    return devices[unit].settings(tq73sim::Port::A).rate == 38400 &&
           devices[unit].settings(tq73sim::Port::B).parity == 'E';
}

// First entry whose port matches; the pointer is valid only while ports lives.
const nlohmann::json* PortNamed(const nlohmann::json& ports, const std::string& port) {
    for (const nlohmann::json& entry : ports) {
        if (entry.at("port") == port) {
            return &entry;
        }
    }
    return nullptr;
}

std::size_t Writes(const Strings& received) {
    return static_cast<std::size_t>(std::ranges::count_if(received, [](const std::string& command) {
        // Settings writes start with SBRT or SXCH; reads such as GINF are not counted.
        return command.starts_with("SBRT") || command.starts_with("SXCH");
    }));
}
