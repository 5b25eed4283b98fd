// tq73ctl with many devices at once, in a umockdev testbed with several USB devices, each with its serial
// number and /dev/serial/by-id/ link, and a simulator behind each: three TQ-73s, a TQ-74 and a silent port.
// An on-board serial port has no USB in its label, so only --all-ports asks it.

#include "sim/device.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "testbed/usb_serial_device.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/support/child_program.h"
#include "tests/support/commands_received.h"
#include "tests/support/port_holder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using json = nlohmann::json;
using testing::HasSubstr;
using Strings = std::vector<std::string>;

struct Unit {
    std::string node;
    std::string serial;
    std::string usbModel;
    tq73sim::Identity identity;
    tq73sim::Faults faults;

    // The device on USB port n, at ttyACM<n>.
    UsbSerialDevice Usb(std::size_t n) const {
        UsbSerialDevice usb;
        usb.hubPort = usb.number = static_cast<int>(n);
        usb.model = usbModel;
        usb.serial = serial;
        return usb;
    }
    std::string ById() const { return Usb(1).ById(); }
};

const std::array<Unit, 5> kUnits = {{
    {"ttyACM1", "TQ73A0001", "TQ-73", {.hardwareId = "TQ73-0001"}, {}},
    {"ttyACM2", "TQ73A0002", "TQ-73", {.hardwareId = "TQ73-0002", .firmwareVersion = 124}, {}},
    {"ttyACM3", "TQ73A0003", "TQ-73", {.hardwareId = "TQ73-0003"}, {}},
    {"ttyACM4", "TQ74A0001", "TQ-74", {.model = "TQ-74", .hardwareId = "TQ74-0001"}, {}},
    {"ttyACM5", "SIL00001", "Serial_Adapter", {}, {.silent = true}},
}};
constexpr std::size_t kTq73s = 3;

// A CDC-ACM device on USB port n, as umockdev-record writes it.
std::string Description(std::size_t n, const Unit& unit) {
    return unit.Usb(n).Description();
}

const std::string kConfiguration = R"({"format":"tq73ctl","version":1,"a":{"rate":"38400"},"b":{"parity":"E"}})";

class ManyDevices : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
        ASSERT_TRUE(testbed.Plug(FakeDevice::SerialPort));
        for (std::size_t i = 0; i < kUnits.size(); ++i) {
            ASSERT_TRUE(testbed.Add(Description(i + 1, kUnits[i])));
            devices[i].SetIdentity(kUnits[i].identity);
            devices[i].SetFaults(kUnits[i].faults);
            servers[i].emplace(devices[i], testbed.MasterFd(kUnits[i].node));
        }
    }

    Strings Received(std::size_t unit) const { return CommandsReceived(devices[unit].transcript()); }
    // Waits until the unit has received the first write of kConfiguration, while it answers.
    void AwaitFirstWrite(std::size_t unit) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::ranges::count(Received(unit), "SBRTA,38400,8,N,1,N") == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Unplugs the unit as soon as it has received that write.
    void UnplugOnceWriting(std::size_t unit) {
        AwaitFirstWrite(unit);
        testbed.Unplug(Description(unit + 1, kUnits[unit]));
    }
    bool IsSet(std::size_t unit) const {
        return devices[unit].settings(tq73sim::Port::A).rate == 38400 &&
               devices[unit].settings(tq73sim::Port::B).parity == 'E';
    }

    Testbed testbed;
    std::array<tq73sim::Device, kUnits.size()> devices;
    std::array<std::optional<tq73sim::Server>, kUnits.size()> servers;
};

const json* PortNamed(const json& ports, const std::string& port) {
    for (const json& entry : ports) {
        if (entry.at("port") == port) {
            return &entry;
        }
    }
    return nullptr;
}

// Each port that was asked is told apart by what answered, with the names that stay with its device; each
// device heard GINF and nothing more.
TEST_F(ManyDevices, ListProbeClassifiesEveryUsbPortAndLeavesTheOthersUnasked) {
    for (const bool allPorts : {false, true}) {
        Strings args = {"list", "--probe", "--json"};
        if (allPorts) {
            args.push_back("--all-ports");
        }
        const Outcome run = RunTq73ctl(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const json ports = json::parse(run.out).at("ports");
        const std::array<std::string, kUnits.size()> results = {"tq73", "tq73", "tq73", "other-model", "no-answer"};
        for (std::size_t i = 0; i < kUnits.size(); ++i) {
            const json* entry = PortNamed(ports, kUnits[i].node);
            ASSERT_NE(entry, nullptr) << kUnits[i].node;
            EXPECT_EQ(entry->at("serial"), kUnits[i].serial);
            EXPECT_EQ(entry->at("link"), kUnits[i].ById());
            EXPECT_EQ(entry->at("probe"), results[i]) << kUnits[i].node;
            if (i < kTq73s) {
                EXPECT_EQ(entry->at("hardwareId"), kUnits[i].identity.hardwareId);
            }
        }
        EXPECT_EQ(PortNamed(ports, "ttyACM2")->at("firmware"), "Firmware Version 1.24");
        EXPECT_EQ(PortNamed(ports, "ttyACM4")->at("model"), "TQ-74");
        const json& serialPort = *PortNamed(ports, "ttyS0");
        EXPECT_EQ(serialPort.at("probe"), allPorts ? json("no-answer") : json(nullptr));
    }
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        EXPECT_EQ(Received(i), Strings({"GINF", "GINF"})) << kUnits[i].node;
    }
}

TEST_F(ManyDevices, ListProbeTellsAPersonWhatIsWhere) {
    const PortHolder holder("/dev/ttyACM3", PortHolder::How::Lock);
    ASSERT_TRUE(holder.holds());
    const Outcome run = RunTq73ctl({"list", "--probe"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"TQ-73, Firmware Version 1.24, TQ73-0002\n",
          "serial number TQ73A0002, /dev/serial/by-id/usb-Tokyo_TQ-73_TQ73A0002-if00\n", "in use by another program",
          "not a TQ-73: it answers as \"TQ-74\"\n", "no answer: 受信できませんでした。\n", "not asked"}) {
        EXPECT_THAT(run.out, HasSubstr(line));
    }
    EXPECT_TRUE(Received(2).empty());
}

// The by-id link follows the device, whatever node it has today.
TEST_F(ManyDevices, ALastingPortReachesItsDevice) {
    for (std::size_t i = 0; i < kTq73s; ++i) {
        const Outcome run = RunTq73ctl({"get", "-p", kUnits[i].ById(), "--json"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, HasSubstr("\"hardwareId\": \"" + kUnits[i].identity.hardwareId + "\""));
        EXPECT_THAT(run.out, HasSubstr("\"port\": \"" + kUnits[i].node + "\""));
    }
}

// One line per port, in columns.
TEST_F(ManyDevices, ApplyAllSetsEveryTq73AndWritesNothingElse) {
    const TempFile file(kConfiguration);
    const Outcome run = RunTq73ctl({"apply", "--all", file.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"ttyACM1  TQ73A0001  set, verified\n", "ttyACM2  TQ73A0002  set, verified\n",
          "ttyACM3  TQ73A0003  set, verified\n", "ttyACM4  TQ74A0001  skipped: not a TQ-73: it answers as \"TQ-74\"\n",
          "ttyACM5  SIL00001   no answer: 受信できませんでした。\n",
          "\n3 set, 0 already matched, 0 failed, 1 no answer, 1 skipped\n"}) {
        EXPECT_THAT(run.out, HasSubstr(line));
    }
    EXPECT_THAT(run.out, testing::Not(HasSubstr("ttyS0")));
    for (std::size_t i = 0; i < kTq73s; ++i) {
        EXPECT_TRUE(IsSet(i)) << kUnits[i].node;
    }
    EXPECT_EQ(Received(3), Strings{"GINF"});
    EXPECT_EQ(Received(4), Strings{"GINF"});
}

// A device that fails on the last write, and one held by another program, leave the others set; the status
// is the worst of them, and the JSON says which is which.
TEST_F(ManyDevices, ApplyAllGoesOnPastFailuresAndEndsWithTheWorst) {
    devices[1].SetFaults({.errors = {{"SXCHB", 3}}});
    const PortHolder holder("/dev/ttyACM3", PortHolder::How::Lock);
    ASSERT_TRUE(holder.holds());
    const TempFile file(kConfiguration);
    const Outcome run = RunTq73ctl({"apply", "--all", "--force", "--json", file.path()});
    EXPECT_EQ(run.status, 6) << run.err;
    const json document = json::parse(run.out);
    EXPECT_EQ(document.at("status"), 6);
    const json& ports = document.at("ports");
    const std::array<std::string, kUnits.size()> results = {"set", "failed", "failed", "skipped", "no-answer"};
    const std::array<int, kUnits.size()> statuses = {0, 6, 5, 0, 0};
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        const json* entry = PortNamed(ports, kUnits[i].node);
        ASSERT_NE(entry, nullptr) << kUnits[i].node;
        EXPECT_EQ(entry->at("outcome"), results[i]) << kUnits[i].node;
        EXPECT_EQ(entry->at("status"), statuses[i]) << kUnits[i].node;
        EXPECT_EQ(entry->at("serial"), kUnits[i].serial);
    }
    EXPECT_THAT(PortNamed(ports, "ttyACM2")->at("message").get<std::string>(),
                HasSubstr("code: 3; the device accepted SBRTA, SBRTB, SXCHA and no more"));
    EXPECT_EQ(PortNamed(ports, "ttyACM3")->at("probe"), "in-use");
    EXPECT_EQ(document.at("counts"),
              json({{"set", 1}, {"already-matched", 0}, {"failed", 2}, {"no-answer", 1}, {"skipped", 1}}));
    EXPECT_TRUE(IsSet(0));
    EXPECT_TRUE(Received(2).empty());
    EXPECT_EQ(Received(3), Strings{"GINF"});
}

std::vector<nlohmann::json> ReceiptLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Ports whose USB identity names a TQ-73 but where none answers as one are TQ-73s that failed, never ports
// without one: silent, answering GINF with an error, or answering as another model. The receipt records each
// with what is known of it, and nothing of the ports without a TQ-73.
TEST_F(ManyDevices, ApplyAllCountsATq73ThatDoesNotAnswerAsFailed) {
    devices[0].SetFaults({.silent = true});
    devices[1].SetIdentity({.model = "TQ-74", .hardwareId = "TQ74-0009"});
    devices[2].SetFaults({.errors = {{"GINF", 3}}});
    const TempFile file(kConfiguration);
    const std::string receipt = file.path() + ".receipt";
    const Outcome run = RunTq73ctl({"apply", "--all", "--receipt", receipt, file.path()});
    EXPECT_EQ(run.status, 6) << run.err;
    std::vector<nlohmann::json> lines = ReceiptLines(receipt);
    std::remove(receipt.c_str());
    std::ranges::sort(lines, {}, [](const nlohmann::json& line) { return line.at("port").get<std::string>(); });
    ASSERT_EQ(lines.size(), kTq73s);
    const std::array<int, kTq73s> statuses = {6, 7, 6};
    for (std::size_t i = 0; i < kTq73s; ++i) {
        SCOPED_TRACE(kUnits[i].node);
        EXPECT_EQ(lines[i].at("port"), kUnits[i].node);
        EXPECT_EQ(lines[i].at("serial"), kUnits[i].serial);
        EXPECT_EQ(lines[i].at("status"), statuses[i]);
        EXPECT_TRUE(lines[i].at("before").is_null());
        EXPECT_TRUE(lines[i].at("written").empty());
        EXPECT_FALSE(lines[i].at("message").get<std::string>().empty());
    }
    for (const char* line :
         {"ttyACM1  TQ73A0001  failed (6): no answer: 受信できませんでした。; its USB identity names a "
          "TQ-73\n",
          "ttyACM2  TQ73A0002  failed (7): not a TQ-73: it answers as \"TQ-74\"; its USB identity "
          "names a TQ-73\n",
          "ttyACM3  TQ73A0003  failed (6): no TQ-73 answer: ", "ttyACM5  SIL00001   no answer: ",
          "\n0 set, 0 already matched, 3 failed, 1 no answer, 1 skipped\n"}) {
        EXPECT_THAT(run.out, HasSubstr(line));
    }
    EXPECT_THAT(run.err, testing::Not(HasSubstr("no TQ-73 found")));
}

// --expect fails a batch that set fewer TQ-73s than that, whatever the reason; a failure outranks it.
TEST_F(ManyDevices, ApplyAllExpectNeedsThatManySet) {
    struct ExpectCase {
        const char* expect;
        bool silentTq73;
        int status;
        const char* err;
    };
    for (const ExpectCase& c : {ExpectCase{"3", false, 0, ""}, ExpectCase{"2", false, 0, ""},
                                ExpectCase{"4", false, 10, "tq73ctl: 3 TQ-73s set or already matched, 4 expected\n"},
                                ExpectCase{"3", true, 6, "tq73ctl: 2 TQ-73s set or already matched, 3 expected\n"}}) {
        SCOPED_TRACE(std::string("--expect ") + c.expect + (c.silentTq73 ? " with a silent TQ-73" : ""));
        devices[0].SetFaults({.silent = c.silentTq73});
        const TempFile file(kConfiguration);
        const Outcome run = RunTq73ctl({"apply", "--all", "--expect", c.expect, file.path()});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.err));
    }
}

// diff --all loads each TQ-73 and groups what differs under its port and serial number; nothing is written.
TEST_F(ManyDevices, DiffAllGroupsTheDifferencesUnderEachDevice) {
    devices[1].Receive("SBRTA,38400,8,N,1,N\r");
    devices[2].Receive("SBRTA,38400,8,N,1,N\rSBRTB,9600,8,E,1,N\r");
    devices[1].ClearTranscript();
    devices[2].ClearTranscript();
    const TempFile file(kConfiguration);
    const Outcome run = RunTq73ctl({"diff", "--all", file.path()});
    EXPECT_EQ(run.status, 1) << run.err;
    for (const char* lines : {"ttyACM1  TQ73A0001  differs\n    a.rate  9600 -> 38400\n    b.parity  N -> E\nttyACM2",
                              "ttyACM2  TQ73A0002  differs\n    b.parity  N -> E\nttyACM3  TQ73A0003  matches\n",
                              "\n2 differs, 1 matches, 0 failed, 1 no answer, 1 skipped\n"}) {
        EXPECT_THAT(run.out, HasSubstr(lines));
    }
    const Strings load = {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"};
    for (std::size_t i = 0; i < kTq73s; ++i) {
        EXPECT_EQ(Received(i), load) << kUnits[i].node;
        devices[i].ClearTranscript();
    }
    const Outcome json = RunTq73ctl({"diff", "--all", "--json", file.path()});
    EXPECT_EQ(json.status, 1) << json.err;
    const nlohmann::json ports = nlohmann::json::parse(json.out).at("ports");
    EXPECT_EQ(PortNamed(ports, "ttyACM2")->at("differences"),
              nlohmann::json::parse(R"([{"setting": "b.parity", "device": "N", "wanted": "E"}])"));
    EXPECT_EQ(PortNamed(ports, "ttyACM3")->at("outcome"), "matches");
}

// After an apply, a second one finds every TQ-73 matching and writes nothing; --expect counts them.
TEST_F(ManyDevices, ApplyAllAgainFindsThemAlreadyMatched) {
    const TempFile file(kConfiguration);
    ASSERT_EQ(RunTq73ctl({"apply", "--all", file.path()}).status, 0);
    for (std::size_t i = 0; i < kTq73s; ++i) {
        devices[i].ClearTranscript();
    }
    const Outcome again = RunTq73ctl({"apply", "--all", "--expect", "3", file.path()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("ttyACM1  TQ73A0001  already matched\n"));
    EXPECT_THAT(again.out, HasSubstr("\n0 set, 3 already matched, 0 failed, 1 no answer, 1 skipped\n"));
    for (std::size_t i = 0; i < kTq73s; ++i) {
        EXPECT_EQ(Received(i), (Strings{"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"})) << kUnits[i].node;
    }
}

// Each device's receipt line is written before the next device is asked. A device unplugged in the middle of
// its writes is that device's failure, recorded with what is known, and the others' lines stay whole; the
// receipt then undoes the batch on the devices still there, each by its serial number.
TEST_F(ManyDevices, AReceiptKeepsEveryDeviceWhenOneIsUnpluggedMidBatchAndUndoesTheRest) {
    devices[1].SetFaults({.byteDelay = std::chrono::milliseconds(30)});
    const TempFile file(kConfiguration);
    const std::string receipt = file.path() + ".receipt";
    {
        ChildProgram program(TQ73CTL_PATH, {"apply", "--all", "--receipt", receipt, file.path()});
        UnplugOnceWriting(1);
        EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 6) << program.ErrorOutput();
    }
    // Devices done at once are recorded as each is done: a `writing` line before the first command, a `done`
    // line after.
    std::vector<nlohmann::json> lines;
    for (const nlohmann::json& line : ReceiptLines(receipt)) {
        if (line.at("stage") == "writing") {
            EXPECT_EQ(
                std::ranges::count_if(lines, [&](const nlohmann::json& l) { return l.at("port") == line.at("port"); }),
                0)
                << "the writing line comes first: " << line;
        } else {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), kTq73s);
    const std::array<int, kTq73s> statuses = {0, 6, 0};
    for (std::size_t i = 0; i < kTq73s; ++i) {
        SCOPED_TRACE(kUnits[i].node);
        const auto line =
            std::ranges::find_if(lines, [&](const nlohmann::json& l) { return l.at("port") == kUnits[i].node; });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(line->at("serial"), kUnits[i].serial);
        EXPECT_EQ(line->at("link"), kUnits[i].ById());
        EXPECT_EQ(line->at("status"), statuses[i]);
        EXPECT_EQ(line->at("verified"), statuses[i] == 0);
        EXPECT_EQ(line->at("before").at("a").at("rate"), "9600");
        EXPECT_EQ(line->at("after").is_null(), statuses[i] != 0);
        if (i == 0) {
            EXPECT_EQ(line->at("written"), nlohmann::json::parse(R"(["SBRTA,38400,8,N,1,N", "SBRTB,9600,8,E,1,N"])"));
            EXPECT_EQ(line->at("after").at("b").at("parity"), "E");
            EXPECT_EQ(line->at("firmware"), "Firmware Version 1.23");
        }
        if (i == 1) {
            EXPECT_THAT(line->at("message").get<std::string>(),
                        HasSubstr("SBRTA got no answer and may have been carried out"));
        }
    }

    const Outcome undone = RunTq73ctl({"apply", "--all", "--undo", receipt});
    std::remove(receipt.c_str());
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_THAT(undone.out, HasSubstr("\n2 set, 0 already matched, 0 failed, 1 no answer, 1 skipped\n"));
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        EXPECT_EQ(devices[i].settings(tq73sim::Port::A).rate, 9600) << kUnits[i].node;
        EXPECT_EQ(devices[i].settings(tq73sim::Port::B).parity, 'N') << kUnits[i].node;
    }
}

// A TQ-73 that the receipt has no line for is refused by name; the others are put back.
TEST_F(ManyDevices, UndoRefusesADeviceTheReceiptDoesNotKnow) {
    const TempFile file(kConfiguration);
    const std::string receipt = file.path() + ".receipt";
    ASSERT_EQ(RunTq73ctl({"set", "-p", "ttyACM1", "--receipt", receipt, "a.rate=19200"}).status, 0);
    const Outcome undone = RunTq73ctl({"apply", "--all", "--undo", receipt});
    std::remove(receipt.c_str());
    EXPECT_EQ(undone.status, 3) << undone.out;
    EXPECT_THAT(undone.out, HasSubstr("ttyACM1  TQ73A0001  set, verified\n    a.rate  19200 -> 9600\n"));
    EXPECT_THAT(undone.out,
                HasSubstr("ttyACM2  TQ73A0002  failed (3): " + receipt +
                          ": has no line for the device with serial number TQ73A0002 (ttyACM2) that wrote to it\n"));
    EXPECT_EQ(devices[0].settings(tq73sim::Port::A).rate, 9600);
}

// watch, with the devices of ManyDevices present at its start and more TQ-73s plugged in while it runs, as the
// testbed plugs a device: its node and sysfs entries first, then udev's "add" event.
class Watch : public ManyDevices {
protected:
    // Plugs in a TQ-73 with this serial number at the next free ttyACM node, served by a simulator of its own.
    std::size_t PlugTq73(const std::string& serial, tq73sim::Faults faults = {}) {
        const std::size_t n = kUnits.size() + 1 + plugged.size();
        const Unit unit = {"ttyACM" + std::to_string(n), serial, "TQ-73", {.hardwareId = "HW-" + serial}, faults};
        plugged.push_back(std::make_unique<Plugged>());
        Plugged& added = *plugged.back();
        added.device.SetFaults(faults);
        added.description = Description(n, unit);
        EXPECT_TRUE(testbed.Add(added.description));
        added.server.emplace(added.device, testbed.MasterFd(unit.node));
        return plugged.size() - 1;
    }
    Strings PluggedReceived(std::size_t i) const { return CommandsReceived(plugged[i]->device.transcript()); }

    // Reads output lines until one holds `text`; all of them.
    static std::string ReadUntil(ChildProgram& program, const std::string& text) {
        std::string lines;
        for (int i = 0; i < 50; ++i) {
            const std::string line = program.ReadOutputLine();
            lines += line + "\n";
            if (line.find(text) != std::string::npos) {
                break;
            }
        }
        return lines;
    }

    struct Plugged {
        tq73sim::Device device;
        std::string description;
        std::optional<tq73sim::Server> server;
    };
    std::vector<std::unique_ptr<Plugged>> plugged;
};

const Strings kWritesOfTheFile = {"SBRTA,38400,8,N,1,N", "SBRTB,9600,8,E,1,N"};

std::size_t Writes(const Strings& received) {
    return static_cast<std::size_t>(std::ranges::count_if(received, [](const std::string& command) {
        return command.starts_with("SBRT") || command.starts_with("SXCH");
    }));
}

// A receipt that reaches the file-size limit (SIGXFSZ ignored, so that the write fails with EFBIG) after the first
// device's writing line: that device is written, its done line fails it, and no other device is written.
TEST_F(ManyDevices, AReceiptThatFillsUpStopsTheBatchBeforeTheNextDevice) {
    const TempFile file(kConfiguration);
    const TempFile receipt("");
    // bash counts the limit in blocks of 1024 bytes: room for one writing line and not for two.
    ChildProgram program("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 1 && exec \"$0\" \"$@\"", TQ73CTL_PATH, "apply",
                                       "--all", "--receipt", receipt.path(), file.path()});
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 3) << program.ErrorOutput();
    const std::string out = program.Output();
    EXPECT_THAT(out, HasSubstr(": cannot be written: File too large"));
    std::size_t written = 0;
    for (std::size_t i = 0; i < kTq73s; ++i) {
        written += Writes(CommandsReceived(devices[i].transcript())) > 0 ? 1 : 0;
    }
    EXPECT_EQ(written, 1u) << out;
}

// The three TQ-73s present at the start, then three plugged in one after another: each set once and read
// back, a line as each is done, and the end after the sixth.
TEST_F(Watch, SetsEachTq73OnceAsItArrivesAndEndsAfterTheCount) {
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "6", file.path()});
    std::string out = ReadUntil(program, "3 done:");
    for (const char* serial : {"TQ73B0001", "TQ73B0002", "TQ73B0003"}) {
        PlugTq73(serial);
        out += ReadUntil(program, "done:");
    }
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.ErrorOutput();
    out += program.Output();
    for (const char* line : {"ttyACM1  TQ73A0001  set, verified  ", "ttyACM6  TQ73B0001  set, verified  ",
                             "ttyACM8  TQ73B0003  set, verified  ", "6 done: 6 set, 0 already matched, 0 failed\n",
                             "watch ended: 6 set, 0 already matched, 0 failed\n"}) {
        EXPECT_THAT(out, HasSubstr(line));
    }
    for (std::size_t i = 0; i < kTq73s; ++i) {
        EXPECT_EQ(Writes(Received(i)), 2u) << kUnits[i].node;
        EXPECT_TRUE(IsSet(i)) << kUnits[i].node;
    }
    for (std::size_t i = 0; i < plugged.size(); ++i) {
        EXPECT_EQ(Writes(PluggedReceived(i)), 2u) << "plugged " << i;
    }
}

// With more TQ-73s present than it counts, watch writes no more than it counts, though it works on several at
// once.
TEST_F(Watch, WritesNoMoreDevicesThanItCounts) {
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "2", file.path()});
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.ErrorOutput();
    EXPECT_THAT(program.Output(), HasSubstr("watch ended: 2 set, 0 already matched, 0 failed\n"));
    std::size_t written = 0;
    for (std::size_t i = 0; i < kTq73s; ++i) {
        written += Writes(Received(i)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(written, 2u);
}

// The keys of a JSON object, in the order they were printed.
Strings KeysOf(const nlohmann::ordered_json& object) {
    Strings keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// watch --json: a line per port as it is done (the other model and the port with no answer among them), which
// tells of it as apply --all --json tells of a port, with how long it took; and a line when the run ends.
TEST_F(Watch, JsonLinesTellOfEachDeviceAsARunTellsOfAPort) {
    const TempFile file(kConfiguration);
    const Strings args = {"watch", "--json", "--count", "3", file.path()};
    const JsonOutputs kept(TQ73_JSON_OUTPUTS, args);
    ChildProgram program(TQ73CTL_PATH, args);
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.ErrorOutput();
    const std::string out = program.Output();
    kept.Keep(out);
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    ASSERT_FALSE(lines.empty());
    Strings serials;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].at("event"), "device") << lines[i];
        if (lines[i].at("outcome") == "set") {
            EXPECT_EQ(lines[i].at("after").at("b").at("parity"), "E") << lines[i];
            serials.push_back(lines[i].at("serial"));
        }
    }
    std::ranges::sort(serials);
    EXPECT_EQ(serials, (Strings{"TQ73A0001", "TQ73A0002", "TQ73A0003"}));
    EXPECT_EQ(lines.back(), nlohmann::ordered_json::parse(R"({"format": "tq73ctl-watch", "version": 1, "event": "end",
        "status": 0, "done": 3, "counts": {"set": 3, "already-matched": 0, "failed": 0}})"));

    const Outcome apply = RunTq73ctl({"apply", "--all", "--json", file.path()});
    const nlohmann::ordered_json port = nlohmann::ordered_json::parse(apply.out).at("ports").at(0);
    Strings keys = {"format", "version", "event"};
    std::ranges::copy(KeysOf(port), std::back_inserter(keys));
    keys.push_back("seconds");
    EXPECT_EQ(KeysOf(lines.front()), keys);
}

// A device done in this run is known again by its serial number wherever it is plugged back in, and left
// alone; with --again it is done again. Either way the run ends on SIGTERM with its summary and status.
TEST_F(Watch, AReplugOfADeviceDoneIsLeftAloneUnlessAgain) {
    const TempFile file(kConfiguration);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "--again" : "once");
        std::vector<std::string> args = {"watch", file.path()};
        if (again) {
            args.insert(args.begin() + 1, "--again");
        }
        ChildProgram program(TQ73CTL_PATH, args);
        ReadUntil(program, "3 done:");
        const std::size_t replugged = PlugTq73("TQ73A0001");
        const std::string line = ReadUntil(program, "  TQ73A0001  ");
        EXPECT_THAT(line, HasSubstr(again ? "  set, verified  " : "  done before in this run  "));
        EXPECT_EQ(Writes(PluggedReceived(replugged)), again ? 2u : 0u);
        program.Signal(SIGTERM);
        EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0) << program.ErrorOutput();
        EXPECT_THAT(program.Output(), HasSubstr("watch ended: "));
        testbed.Unplug(plugged[replugged]->description);
    }
}

// A device that failed is not done: plugged in again, it is tried again.
TEST_F(Watch, ADeviceThatFailedIsTriedAgainWhenPluggedBackIn) {
    devices[0].SetFaults({.ignored = {"SBRTA"}});
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "4", file.path()});
    EXPECT_THAT(ReadUntil(program, "3 done:"), HasSubstr("ttyACM1  TQ73A0001  failed (9): "));
    const std::size_t again = PlugTq73("TQ73A0001");
    EXPECT_THAT(ReadUntil(program, "TQ73A0001"), HasSubstr("ttyACM6  TQ73A0001  set, verified"));
    EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 9) << program.ErrorOutput();
    EXPECT_EQ(Writes(PluggedReceived(again)), 2u);
}

// A port just plugged in may be asked by another program at the same moment: a first exchange that fails there
// is tried once more a second later.
TEST_F(Watch, AFirstExchangeThatFailsOnANewPortIsTriedAgain) {
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "4", file.path()});
    ReadUntil(program, "3 done:");
    const std::size_t late = PlugTq73("TQ73B0001", {.late = {{"GINF", std::chrono::milliseconds(700)}}});
    EXPECT_THAT(ReadUntil(program, "TQ73B0001"), HasSubstr("ttyACM6  TQ73B0001  set, verified"));
    EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0) << program.ErrorOutput();
    EXPECT_EQ(std::ranges::count(PluggedReceived(late), "GINF"), 2);
}

// A stop signal while a device is being written lets that device finish; the run then ends with its summary
// and status, and the port is free again.
TEST_F(Watch, AStopSignalMidDeviceFinishesItFirst) {
    devices[2].SetFaults({.byteDelay = std::chrono::milliseconds(20)});
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", file.path()});
    AwaitFirstWrite(2);
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.ErrorOutput();
    const std::string out = program.Output();
    EXPECT_THAT(out, HasSubstr("ttyACM3  TQ73A0003  set, verified"));
    EXPECT_THAT(out, HasSubstr("watch ended: 3 set, 0 already matched, 0 failed\n"));
    EXPECT_TRUE(IsSet(2));
    EXPECT_EQ(RunTq73ctl({"get", "-p", "ttyACM3"}).status, 0);
}

// A device that acknowledges a setting it does not keep fails its read-back, one unplugged in the middle of its
// writes fails with the unplug: each is that device's failure, and the others are set.
TEST_F(Watch, ADeviceThatFailsFailsAloneAndTheWorstEnds) {
    devices[1].SetFaults({.ignored = {"SBRTA"}});
    devices[2].SetFaults({.byteDelay = std::chrono::milliseconds(30)});
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "3", file.path()});
    UnplugOnceWriting(2);
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 6) << program.ErrorOutput();
    const std::string out = program.Output();
    EXPECT_THAT(out, HasSubstr("ttyACM1  TQ73A0001  set, verified"));
    EXPECT_THAT(out, HasSubstr("ttyACM2  TQ73A0002  failed (9): a.rate: wrote 38400, the device reports 9600"));
    EXPECT_THAT(out, HasSubstr("ttyACM3  TQ73A0003  failed (6): "));
    EXPECT_THAT(out, HasSubstr("watch ended: 1 set, 0 already matched, 2 failed\n"));
    EXPECT_TRUE(IsSet(0));
}

// Eight ports that never answer are asked at once: every one has been sent GINF before the first of them has
// waited out its time-out, as the trace shows, port by port.
TEST(ManySilentPorts, AreAskedAtOnce) {
    Testbed testbed;
    ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
    std::array<tq73sim::Device, 8> devices;
    std::array<std::optional<tq73sim::Server>, 8> servers;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Unit unit = {"ttyACM" + std::to_string(i + 1), "SIL0000" + std::to_string(i + 1), "TQ-73", {}, {}};
        ASSERT_TRUE(testbed.Add(Description(i + 1, unit)));
        devices[i].SetFaults({.silent = true});
        servers[i].emplace(devices[i], testbed.MasterFd(unit.node));
    }
    const TempFile file(kConfiguration);
    const Outcome run = RunTq73ctl({"apply", "--all", "--trace", file.path()});
    EXPECT_EQ(run.status, 6) << run.err;
    const std::size_t firstTimeOut = run.err.find("< (nothing more within the time-out)");
    ASSERT_NE(firstTimeOut, std::string::npos) << run.err;
    for (std::size_t i = 1; i <= devices.size(); ++i) {
        const std::size_t asked = run.err.find("ttyACM" + std::to_string(i) + " > GINF\n");
        EXPECT_LT(asked, firstTimeOut) << "ttyACM" << i << "\n" << run.err;
    }
    EXPECT_THAT(run.out, HasSubstr("\n0 set, 0 already matched, 8 failed, 0 no answer, 0 skipped\n"));
}

// What udev says of a device (its model in the port's label, its serial number, its by-id link) reaches the
// terminal as text: a control, C0 or C1, shows as \xNN.
TEST(ListedNames, ShowTheirControlsEscaped) {
    Testbed testbed;
    ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
    UsbSerialDevice usb;
    usb.model = "TQ-73\x1b[2J";
    usb.serial = "TQ73\xc2\x9b"
                 "31m";
    ASSERT_TRUE(testbed.Add(usb.Description()));
    const Outcome run = RunTq73ctl({"list", "--probe"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("TQ-73\\x1B[2J"));
    EXPECT_THAT(run.out, HasSubstr("serial number TQ73\\x9B31m, "));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos) << run.out;
}

TEST(ApplyAllWithoutATq73, EndsWithNoPort) {
    Testbed testbed;
    ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
    ASSERT_TRUE(testbed.Plug(FakeDevice::SerialPort));
    const TempFile file(kConfiguration);
    const Outcome run = RunTq73ctl({"apply", "--all", file.path()});
    EXPECT_EQ(run.status, 4);
    EXPECT_THAT(run.err, HasSubstr("no TQ-73 found; --all-ports asks every port"));
}

} // namespace
