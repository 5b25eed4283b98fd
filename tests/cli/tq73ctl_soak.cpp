// The long soak of the batch path, run by scripts/soak (not by ctest): a line of TQ-73s in a umockdev testbed,
// each with first settings of its own and a slow reply, plugged and unplugged at random while
// `tq73ctl watch --receipt` is stopped by SIGKILL, SIGTERM or SIGINT and started again on the same receipt; then a
// calm `apply --all` with every device plugged, and an undo of the whole receipt.
// Usage (under testbed/umockdev-run): tq73ctl_soak SECONDS SEED
// Fails (status 1) when a run of watch ends otherwise than its signal asks (SIGKILL kills it; SIGTERM and SIGINT
// end it gently with a device's status), when the first state the
// receipt holds of a device is not the state it was plugged in with, or when the calm run does not set every
// device. Prints its figures on standard output.

#include "sim/device.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "testbed/usb_serial_device.h"
#include "tests/support/child_program.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kDevices = 12;
constexpr const char* kReference = R"({"format":"tq73ctl","version":1,"a":{"rate":"38400"},"b":{"parity":"E"}})";

// One TQ-73 of the line: its USB identity, the state it was first plugged in with, and its simulator.
struct Station {
    UsbSerialDevice usb;
    int firstRate = 9600;
    char firstParity = 'N';
    tq73sim::Device device;
    std::optional<tq73sim::Server> server;

    bool plugged() const { return server.has_value(); }
    bool IsSet() const {
        return device.settings(tq73sim::Port::A).rate == 38400 && device.settings(tq73sim::Port::B).parity == 'E';
    }
    bool IsFirst() const {
        return device.settings(tq73sim::Port::A).rate == firstRate &&
               device.settings(tq73sim::Port::B).parity == firstParity;
    }
};

class Line {
public:
    explicit Line(std::mt19937& random) : m_random(random) {
        const std::array rates = {1200, 2400, 4800, 9600, 19200, 57600, 115200};
        const std::array parities = {'N', 'O', 'E'};
        for (std::size_t i = 0; i < kDevices; ++i) {
            Station& station = *m_stations.emplace_back(std::make_unique<Station>());
            station.usb.model = "TQ-73";
            station.usb.serial = "SOAK" + std::to_string(1000 + i);
            station.firstRate = rates[Pick(rates.size())];
            station.firstParity = parities[Pick(parities.size())];
            station.device.SetIdentity({.hardwareId = "HW-" + station.usb.serial});
            station.device.Receive("SBRTA," + std::to_string(station.firstRate) + ",8,N,1,N\r");
            station.device.Receive(std::string("SBRTB,9600,8,") + station.firstParity + ",1,N\r");
            // 0 to 3 ms a byte: replies of 10 to 90 ms.
            station.device.SetFaults({.byteDelay = std::chrono::milliseconds(Pick(4))});
            station.device.ClearTranscript();
        }
    }

    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    // At a node of its own each time, as a device plugged into another hub port: umockdev keeps a node's
    // pseudo-terminal after an unplug.
    void Plug(Station& station) {
        if (station.plugged()) {
            return;
        }
        station.usb.hubPort = station.usb.number = ++m_lastNode;
        if (m_testbed.Add(station.usb.Description())) {
            station.server.emplace(station.device, m_testbed.MasterFd(station.usb.Node()));
            ++plugs;
        }
    }
    void Unplug(Station& station) {
        if (station.plugged()) {
            m_testbed.Unplug(station.usb.Description());
            station.server.reset();
            ++unplugs;
        }
    }
    // Plugs or unplugs one station at random.
    void Toggle() {
        Station& station = *m_stations[Pick(m_stations.size())];
        station.plugged() ? Unplug(station) : Plug(station);
    }
    void PlugAll() {
        for (const auto& station : m_stations) {
            Plug(*station);
        }
    }

    const std::vector<std::unique_ptr<Station>>& stations() const { return m_stations; }

    int plugs = 0;
    int unplugs = 0;

private:
    std::mt19937& m_random;
    Testbed m_testbed;
    int m_lastNode = 0;
    std::vector<std::unique_ptr<Station>> m_stations;
};

std::string TempPath(const char* name) {
    return "/tmp/tq73ctl-soak-" + std::to_string(getpid()) + "-" + name;
}

// Each device's first `before` in the receipt, by serial number, and how many lines were torn.
struct ReceiptFigures {
    int lines = 0;
    int torn = 0;
    int writing = 0;
    std::map<std::string, nlohmann::json> firstBefore;
};

ReceiptFigures ReadReceiptFile(const std::string& path) {
    ReceiptFigures figures;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        ++figures.lines;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            ++figures.torn;
            continue;
        }
        figures.writing += line.value("stage", "") == "writing" ? 1 : 0;
        const std::string serial = line.value("serial", "");
        if (line.contains("before") && line["before"].is_object() && !figures.firstBefore.contains(serial)) {
            figures.firstBefore[serial] = line["before"];
        }
    }
    return figures;
}

int Rate(const nlohmann::json& before) {
    return std::stoi(before.at("a").at("rate").get<std::string>());
}

char Parity(const nlohmann::json& before) {
    return before.at("b").at("parity").get<std::string>().front();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: testbed/umockdev-run tq73ctl_soak SECONDS SEED\n");
        return 2;
    }
    const int seconds = std::stoi(argv[1]);
    const unsigned seed = static_cast<unsigned>(std::stoul(argv[2]));
    std::mt19937 random(seed);
    Line line(random);
    // A testbed is made by then; without umockdev's preload, tq73ctl would see the system's own ports.
    if (!Testbed::Active()) {
        std::fprintf(stderr, "tq73ctl_soak: run it under testbed/umockdev-run\n");
        return 2;
    }
    const std::string reference = TempPath("ref.json");
    const std::string receipt = TempPath("receipt.jsonl");
    std::ofstream(reference) << kReference;
    std::remove(receipt.c_str());

    int failures = 0;
    std::map<int, int> stops;    // by signal
    std::map<int, int> statuses; // by exit status
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    line.PlugAll();
    while (std::chrono::steady_clock::now() < end) {
        ChildProgram watch(TQ73CTL_PATH, {"watch", "--receipt", receipt, reference});
        // 0.5 to 6 s of plugging and unplugging, then a stop.
        const auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(500 + line.Pick(5500));
        while (std::chrono::steady_clock::now() < stopAt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + line.Pick(400)));
            line.Toggle();
        }
        const std::array signals = {SIGKILL, SIGTERM, SIGINT};
        const int signal = signals[line.Pick(signals.size())];
        watch.Signal(signal);
        const int status = watch.Wait(std::chrono::seconds(30));
        ++stops[signal];
        ++statuses[status];
        // SIGTERM and SIGINT stop watch gently: it finishes the devices at work and ends with the worst of their
        // statuses, which are those of devices (a receipt, a port, an exchange, a model, a read-back).
        const bool expected =
            signal == SIGKILL ? status == 128 + SIGKILL : status == 0 || status == 3 || (status >= 5 && status <= 9);
        if (!expected) {
            ++failures;
            std::printf("soak: watch stopped by signal %d ended with %d: %s\n", signal, status,
                        watch.ErrorOutput().c_str());
        }
    }

    // What the receipt holds of each device's first state.
    const ReceiptFigures figures = ReadReceiptFile(receipt);
    int changed = 0;
    for (const auto& station : line.stations()) {
        const auto first = figures.firstBefore.find(station->usb.serial);
        if (station->IsFirst()) {
            continue;
        }
        ++changed;
        if (first == figures.firstBefore.end() || Rate(first->second) != station->firstRate ||
            Parity(first->second) != station->firstParity) {
            ++failures;
            std::printf("soak: %s changed, and the receipt does not hold its first state\n",
                        station->usb.serial.c_str());
        }
    }

    // A calm run with every device plugged sets them all.
    line.PlugAll();
    ChildProgram calm(TQ73CTL_PATH, {"apply", "--all", "--receipt", receipt, reference});
    const int calmStatus = calm.Wait(std::chrono::seconds(60));
    int set = 0;
    for (const auto& station : line.stations()) {
        set += station->IsSet() ? 1 : 0;
    }
    if (calmStatus != 0 || set != static_cast<int>(kDevices)) {
        ++failures;
        std::printf("soak: the calm run ended with %d, %d of %zu set: %s\n", calmStatus, set, kDevices,
                    calm.Output().c_str());
    }

    // The undo of the whole receipt: reported, not judged (see the note in scripts/soak).
    ChildProgram undo(TQ73CTL_PATH, {"apply", "--undo", receipt, "--all"});
    const int undoStatus = undo.Wait(std::chrono::seconds(60));
    int restored = 0;
    for (const auto& station : line.stations()) {
        restored += station->IsFirst() ? 1 : 0;
    }

    std::printf("soak: seed %u, %d s, %d watch runs (SIGKILL %d, SIGTERM %d, SIGINT %d), %d plugs, %d unplugs\n", seed,
                seconds, stops[SIGKILL] + stops[SIGTERM] + stops[SIGINT], stops[SIGKILL], stops[SIGTERM], stops[SIGINT],
                line.plugs, line.unplugs);
    std::string ends;
    for (const auto& [status, count] : statuses) {
        ends += " " + std::to_string(status) + " x" + std::to_string(count);
    }
    std::printf("soak: watch's exit statuses:%s\n", ends.c_str());
    std::printf("soak: receipt %d lines (%d writing, %d torn), %d of %zu devices changed during the chaos\n",
                figures.lines, figures.writing, figures.torn, changed, kDevices);
    std::printf("soak: calm apply --all status %d, %d of %zu set; undo --all status %d, %d of %zu back to their "
                "first state\n",
                calmStatus, set, kDevices, undoStatus, restored, kDevices);
    std::printf("soak: %s\n", failures == 0 ? "passed" : "FAILED");
    std::remove(reference.c_str());
    std::remove(receipt.c_str());
    return failures == 0 ? 0 : 1;
}
