// bench-batch-devices TQ73S SILENT: a umockdev testbed with TQ73S simulated TQ-73s on USB ports of their own
// (ttyACM0 ...), each pausing 1 ms before every byte of a reply as a device at its line's pace does, and SILENT
// USB serial adapters with nothing behind them (ttyUSB0 ...) on a second bus, so that they come after the TQ-73s
// in port order. Prints the UMOCKDEV_DIR under which a program started through testbed/umockdev-run sees these
// ports, then takes one command a line from stdin until it closes:
//   reset   every device as new: settings at their defaults, nothing received; answers "ready"
//   report  a line per port, "NODE COMMAND ...", the commands it received since the reset in order, then "end"
#include "sim/device.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "testbed/usb_serial_device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kByteDelay{1};

// A port and what serves it. The device is made anew on each reset, so it needs a server of its own each time.
struct Unit {
    std::string node;
    tq73sim::Identity identity;
    tq73sim::Faults faults;
    int master = -1;
    std::unique_ptr<tq73sim::Device> device;
    std::optional<tq73sim::Server> server;

    void Reset() {
        server.reset();
        device = std::make_unique<tq73sim::Device>(identity);
        device->SetFaults(faults);
        server.emplace(*device, master);
    }
};

void Report(const std::vector<Unit>& units) {
    for (const Unit& unit : units) {
        std::string line = unit.node;
        for (const tq73sim::WireLine& wire : unit.device->transcript()) {
            if (wire.direction == tq73sim::WireLine::Direction::Received) {
                line += " " + wire.bytes;
            }
        }
        std::printf("%s\n", line.c_str());
    }
    std::printf("end\n");
}

} // namespace

int main(int argc, char** argv) {
    const int tq73s = argc == 3 ? std::atoi(argv[1]) : 0;
    const int silent = argc == 3 ? std::atoi(argv[2]) : -1;
    if (tq73s < 1 || silent < 0) {
        std::fprintf(stderr, "usage: bench-batch-devices TQ73S SILENT\n");
        return 2;
    }
    Testbed testbed;
    std::vector<Unit> units(static_cast<std::size_t>(tq73s + silent));
    for (int i = 0; i < tq73s + silent; ++i) {
        Unit& unit = units[static_cast<std::size_t>(i)];
        std::string description;
        if (i < tq73s) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "TQ73A%04d", i + 1);
            unit.node = "ttyACM" + std::to_string(i);
            unit.identity.hardwareId = "TQ73-" + std::string(serial + 5);
            unit.faults.byteDelay = kByteDelay;
            description = UsbSerialDevice{.hubPort = i + 1, .number = i, .serial = serial}.Description();
        } else {
            unit.node = "ttyUSB" + std::to_string(i - tq73s);
            unit.faults.silent = true;
            description = FtdiAdapter(2, i - tq73s + 1, i - tq73s).Description();
        }
        if (!testbed.Add(description)) {
            return 1;
        }
        unit.master = testbed.MasterFd(unit.node);
        unit.Reset();
    }
    const char* directory = std::getenv("UMOCKDEV_DIR");
    if (directory == nullptr) {
        std::fprintf(stderr, "bench-batch-devices: umockdev set no UMOCKDEV_DIR\n");
        return 1;
    }
    std::printf("%s\n", directory);
    std::fflush(stdout);
    for (std::string command; std::getline(std::cin, command);) {
        if (command == "reset") {
            for (Unit& unit : units) {
                unit.Reset();
            }
            std::printf("ready\n");
        } else if (command == "report") {
            Report(units);
        } else {
            std::fprintf(stderr, "bench-batch-devices: unknown command \"%s\"\n", command.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
