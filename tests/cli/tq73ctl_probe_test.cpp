// tq73ctl list --probe with many devices at once (many_devices.h): what answers on each port, and the names that
// stay with a device, its by-id link among them, told as text.

#include "tests/cli/many_devices.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/support/port_holder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace {

using json = nlohmann::json;
using testing::HasSubstr;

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

} // namespace
