// tq73ctl watch with many devices at once (many_devices.h): those present at its start and TQ-73s plugged in
// while it runs, each done once as it arrives, --count, --json, --again and the stop signal.

#include "tests/cli/many_devices.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/support/child_program.h"
#include "tests/support/commands_received.h"
#include "tests/support/json_outputs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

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

// --count counts the TQ-73s begun on. A port whose USB identity names a TQ-73 but that never answers as one is
// told as a failure, and in the running count of TQ-73s done, but it is not one of them: with it and two TQ-73s
// present, --count 3 ends only once a third TQ-73, plugged in later, has been set.
TEST_F(Watch, TheCountLeavesOutAPortThatNeverAnsweredAsATq73) {
    devices[0].SetFaults({.silent = true});
    const TempFile file(kConfiguration);
    ChildProgram program(TQ73CTL_PATH, {"watch", "--count", "3", file.path()});
    std::string out = ReadUntil(program, "3 done:");
    EXPECT_THAT(out, HasSubstr("ttyACM1  TQ73A0001  failed (6): no answer: "));
    const std::size_t third = PlugTq73("TQ73B0001");
    out += ReadUntil(program, "TQ73B0001");
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 6) << program.ErrorOutput();
    out += program.Output();
    for (const char* line : {"ttyACM6  TQ73B0001  set, verified  ", "4 done: 3 set, 0 already matched, 1 failed\n",
                             "watch ended: 3 set, 0 already matched, 1 failed\n"}) {
        EXPECT_THAT(out, HasSubstr(line));
    }
    EXPECT_EQ(Writes(PluggedReceived(third)), 2u);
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

} // namespace
