// The real tq73ctl, run as a program in a umockdev testbed where the simulated TQ-73 is plugged in at
// /dev/ttyACM0, or against a simulated device on a pseudo-terminal of its own.

#include "sim/device.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/support/commands_received.h"
#include "text/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using Strings = std::vector<std::string>;

const Strings kLoad = {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"};

Strings Then(Strings commands, const Strings& more) {
    commands.insert(commands.end(), more.begin(), more.end());
    return commands;
}

class Tq73ctl : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
        ASSERT_TRUE(testbed.Plug(FakeDevice::Tq73));
        server.emplace(device, testbed.MasterFd(FakeDevice::Tq73));
        // Port B differs from port A, so that a mix-up of the ports shows.
        device.Receive("SBRTB,38400,7,E,2,H\rSXCHB,01,7F\r");
        device.ClearTranscript();
    }

    Testbed testbed;
    tq73sim::Device device;
    std::optional<tq73sim::Server> server;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(tq73sim::Device&)> arrange;
    int status;
    // Words the output and the error output must hold.
    Strings out;
    Strings err;
    Strings commands;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Commands : public Tq73ctl, public testing::WithParamInterface<Case> {};

TEST_P(Commands, EndWithTheirStatusOutputAndWire) {
    const Case& c = GetParam();
    if (c.arrange) {
        c.arrange(device);
    }
    const Outcome run = RunTq73ctl(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& word : c.out) {
        EXPECT_THAT(run.out, HasSubstr(word));
    }
    for (const std::string& word : c.err) {
        EXPECT_THAT(run.err, HasSubstr(word));
    }
    EXPECT_EQ(CommandsReceived(device.transcript()), c.commands);
}

const auto kNothing = std::function<void(tq73sim::Device&)>();

std::function<void(tq73sim::Device&)> Faults(tq73sim::Faults faults) {
    return [faults](tq73sim::Device& d) { d.SetFaults(faults); };
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(
        Case{"List", {"list"}, kNothing, 0, {"* ttyACM0  TQ-73 USB Serial Device (ttyACM0)"}, {}, {}},
        Case{"ListJson", {"list", "--json"}, kNothing, 0, {R"("port": "ttyACM0")", R"("preferred": true)"}, {}, {}},
        Case{"Get",
             {"get"},
             kNothing,
             0,
             {"Firmware Version 1.23", "TQ73-0001", "port A 9600     8     N       1     N     11   13    0.00 %",
              "port B 38400    7     E       2     H     01   7F    0.00 %"},
             {},
             kLoad},
        Case{"GetByPath",
             {"get", "-p", "/dev/ttyACM0", "--json"},
             kNothing,
             0,
             {R"("hardwareId": "TQ73-0001")"},
             {},
             kLoad},
        Case{"Trace", {"get", "--trace"}, kNothing, 0, {}, {"> GINF\n< OKTQ-73,TQ73-0001,123\\r\n> GBRTA\n"}, kLoad},
        Case{"Set",
             {"set", "a.rate=38400", "b.parity=O", "a.xon=a"},
             kNothing,
             0,
             {msg::kSettingsApplied, "port A  bps (0.00 %)"},
             {},
             Then(kLoad, {"SBRTA,38400,8,N,1,N", "SBRTB,38400,7,O,2,H", "SXCHA,0A,13", "SXCHB,01,7F"})},
        Case{"SetRateOutOfRangeSendsNothing",
             {"set", "a.rate=100"},
             kNothing,
             8,
             {},
             {"a.rate: 通信速度は 200 - 1000000 の範囲で設定してください。"},
             {}},
        Case{"SetWrongCodeSendsNothing", {"set", "b.flow=X"}, kNothing, 8, {}, {"b.flow takes N, H or S"}, {}},
        Case{"SetSevenNoneOneWritesNothing", {"set", "a.data=7"}, kNothing, 8, {}, {msg::kSevenNoneOneRefused}, kLoad},
        Case{"SetBadWordIsUsage", {"set", "a.speed=1"}, kNothing, 2, {}, {"a.speed=1"}, {}},
        Case{"SetCodeWithoutButtonMustBeNamed",
             {"set", "a.rate=19200"},
             Faults({.replies = {{"GBRTB", "OKB,9600,8,X,1,N,0.00"}}}),
             8,
             {},
             {"b.parity"},
             kLoad},
        Case{"SetFailsHalfWay",
             {"set", "a.rate=19200"},
             Faults({.errors = {{"SXCHA", 8}}}),
             6,
             {},
             {"code: 8", "accepted SBRTA, SBRTB and no more"},
             Then(kLoad, {"SBRTA,19200,8,N,1,N", "SBRTB,38400,7,E,2,H", "SXCHA,11,13"})},
        Case{"Silent", {"get"}, Faults({.silent = true}), 6, {}, {msg::kNothingReceived}, {"GINF"}},
        Case{"AnotherModel",
             {"get"},
             [](tq73sim::Device& d) { d.SetIdentity({.model = "TQ-74"}); },
             7,
             {},
             {msg::kUnsupportedDevice},
             {"GINF"}},
        Case{"NoSuchPort",
             {"get", "-p", "ttyNoSuch9"},
             kNothing,
             5,
             {},
             {"指定のCOMポートに接続できませんでした。\ncode: 2", "No such file or directory"},
             {}},
        Case{"NoCommand", {"--trace"}, kNothing, 2, {}, {"tq73ctl --help"}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// As /dev/serial/by-id/ names a device whatever its node is called today.
TEST_F(Tq73ctl, APortIsNamedByALinkToIt) {
    char folder[] = "/tmp/tq73ctl-by-id-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/usb-TQ-73_TQ73-0001-if00";
    ASSERT_EQ(symlink("../../dev/./ttyACM0", (std::string(folder) + "/relative").c_str()), 0);
    ASSERT_EQ(symlink((std::string(folder) + "/relative").c_str(), link.c_str()), 0);
    const Outcome run = RunTq73ctl({"get", "-p", link});
    std::remove(link.c_str());
    std::remove((std::string(folder) + "/relative").c_str());
    rmdir(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("port      ttyACM0"));
}

// With two USB ports, reading the first in the list (as the window selects it) is fine if it says so; writing
// to a guess is not. Nothing answers behind the adapter, which comes first.
TEST_F(Tq73ctl, WithTwoUsbPortsGetNamesItsChoiceAndSetNeedsAPort) {
    ASSERT_TRUE(testbed.Plug(FakeDevice::UsbSerialAdapter));
    const Outcome got = RunTq73ctl({"get"});
    EXPECT_THAT(got.err, HasSubstr("using ttyUSB0, the first of 2 USB serial ports; -p names another"));
    const Outcome set = RunTq73ctl({"set", "a.rate=19200"});
    EXPECT_EQ(set.status, 4);
    EXPECT_THAT(set.err, HasSubstr("2 USB serial ports found; name the one to write to with -p"));
    EXPECT_TRUE(device.transcript().empty());
    testbed.Unplug(FakeDevice::UsbSerialAdapter);
}

TEST_F(Tq73ctl, WithoutAUsbPortSaysSoAndEndsWithItsStatus) {
    server.reset();
    testbed.Unplug(FakeDevice::Tq73);
    const Outcome run = RunTq73ctl({"get"});
    EXPECT_EQ(run.status, 4);
    EXPECT_THAT(run.err, HasSubstr("no USB serial port"));
}

struct FileCase {
    const char* name;
    std::string text;
    int status;
    std::string err;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class BadFiles : public Tq73ctl, public testing::WithParamInterface<FileCase> {};

TEST_P(BadFiles, AreRefusedBeforeAnythingIsSent) {
    const FileCase& c = GetParam();
    const TempFile file(c.text);
    const Outcome run = RunTq73ctl({"apply", file.path()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.err, HasSubstr(c.err));
    EXPECT_TRUE(device.transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFiles,
                         testing::Values(FileCase{"NotJson", "{", 3, "not JSON"},
                                         FileCase{"UnknownKey",
                                                  R"({"format":"tq73ctl","version":1,"a":{"baud":"9600"}})", 3,
                                                  "no setting \"baud\""},
                                         FileCase{"BadValue", R"({"format":"tq73ctl","version":1,"b":{"xoff":"1FF"}})",
                                                  8, "b.xoff: XON、XOFFは00-FFの範囲で指定してください。"}),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(Tq73ctl, AnUnreadableFileIsRefused) {
    const Outcome run = RunTq73ctl({"apply", "/nonexistent/known-good.json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, HasSubstr("cannot be read"));
    EXPECT_TRUE(device.transcript().empty());
}

// get --json from one device, apply onto another whose settings differ: the second then has the first's.
TEST_F(Tq73ctl, GetThenApplyCopiesOneDevicesConfigurationToAnother) {
    const Outcome got = RunTq73ctl({"get", "--json"});
    ASSERT_EQ(got.status, 0) << got.err;
    const TempFile file(got.out);

    tq73sim::Device other;
    other.Receive("SBRTA,115200,8,O,2,S\rSXCHA,05,06\r");
    tq73sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    tq73sim::Server otherServer(other, pty.masterFd());
    const Outcome applied = RunTq73ctl({"apply", "-p", pty.slavePath(), file.path()});
    EXPECT_EQ(applied.status, 0) << applied.err;
    for (const tq73sim::Port port : {tq73sim::Port::A, tq73sim::Port::B}) {
        EXPECT_EQ(other.settings(port), device.settings(port));
    }
}

TEST(Tq73ctlHelp, NamesEveryCommandOptionAndExitStatusOfTheManualPage) {
    const Outcome run = RunTq73ctl({"--help"});
    EXPECT_EQ(run.status, 0);
    std::ifstream manual(TQ73CTL_MANUAL);
    std::string page((std::istreambuf_iterator<char>(manual)), {});
    // The page's source writes a minus as "\-".
    for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) {
        page.erase(at, 1);
    }
    for (const char* word : {"list", "get", "set", "apply", "--json", "--trace", "--port", "--version", "--probe",
                             "--all-ports", "writes GINF", "rate", "parity", "xoff"}) {
        EXPECT_THAT(run.out, HasSubstr(word));
        EXPECT_THAT(page, HasSubstr(word));
    }
    for (int status = 2; status <= 8; ++status) {
        EXPECT_THAT(run.out, HasSubstr("  " + std::to_string(status) + "  "));
        EXPECT_THAT(page, HasSubstr(".B " + std::to_string(status) + "\n"));
    }
}

} // namespace
