// tq73ctl apply --all and diff --all with many devices at once (many_devices.h): a line per port and the counts,
// failures that stay with their device, --expect, and the receipt of a batch and its undo.

#include "tests/cli/many_devices.h"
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
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using testing::HasSubstr;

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
    EXPECT_THAT(undone.out,
                HasSubstr("\n2 set, 0 already matched, 0 nothing to undo, 0 not in this receipt, 0 failed, 1 "
                          "no answer, 1 skipped\n"));
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        EXPECT_EQ(devices[i].settings(tq73sim::Port::A).rate, 9600) << kUnits[i].node;
        EXPECT_EQ(devices[i].settings(tq73sim::Port::B).parity, 'N') << kUnits[i].node;
    }
}

// An undo with --all does what there is to do: a TQ-73 whose receipt lines wrote nothing to it (it already matched)
// has nothing to undo, and one the receipt has no line for is not in it; either is loaded, sent no settings
// command and no failure, and the run ends with status 0. Named with -p, either is refused with status 3.
TEST_F(ManyDevices, UndoAllLeavesWhatTheReceiptNeverChanged) {
    const TempFile file(kConfiguration);
    const std::string receipt = file.path() + ".receipt";
    ASSERT_EQ(RunTq73ctl({"apply", "-p", "ttyACM1", file.path()}).status, 0);
    const Outcome applied = RunTq73ctl({"apply", "--all", "--receipt", receipt, file.path()});
    ASSERT_EQ(applied.status, 0) << applied.out;
    ASSERT_THAT(applied.out, HasSubstr("ttyACM1  TQ73A0001  already matched\n"));
    for (std::size_t i = 0; i < kTq73s; ++i) {
        devices[i].ClearTranscript();
    }
    const Outcome undone = RunTq73ctl({"apply", "--undo", receipt, "--all", "--expect", "3"});
    EXPECT_EQ(undone.status, 0) << undone.out << undone.err;
    EXPECT_THAT(undone.out, HasSubstr("ttyACM1  TQ73A0001  nothing to undo\n"));
    EXPECT_THAT(undone.out, HasSubstr("ttyACM2  TQ73A0002  set, verified\n"));
    EXPECT_THAT(undone.out, HasSubstr("\n2 set, 0 already matched, 1 nothing to undo, 0 not in this receipt, 0 failed, "
                                      "1 no answer, 1 skipped\n"));
    EXPECT_EQ(Received(0), (Strings{"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"}));
    EXPECT_EQ(devices[1].settings(tq73sim::Port::A).rate, 9600);
    // Named, the device whose lines wrote nothing is refused, as before.
    const Outcome named = RunTq73ctl({"apply", "--undo", receipt, "-p", "ttyACM1"});
    EXPECT_EQ(named.status, 3);
    EXPECT_THAT(named.err, HasSubstr(": has no line for the device with serial number TQ73A0001 (ttyACM1) that "
                                     "wrote to it\n"));

    // A receipt of one device: the others are not in it.
    std::remove(receipt.c_str());
    ASSERT_EQ(RunTq73ctl({"set", "-p", "ttyACM1", "--receipt", receipt, "a.rate=19200"}).status, 0);
    for (std::size_t i = 0; i < kTq73s; ++i) {
        devices[i].ClearTranscript();
    }
    const Outcome json = RunTq73ctl({"apply", "--undo", receipt, "--all", "--json"});
    EXPECT_EQ(json.status, 0) << json.out << json.err;
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["counts"]["set"], 1);
    EXPECT_EQ(document["counts"]["not-in-receipt"], 2);
    EXPECT_EQ(document["counts"]["nothing-to-undo"], 0);
    const nlohmann::json* second = PortNamed(document["ports"], "ttyACM2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((*second)["outcome"], "not-in-receipt");
    EXPECT_EQ((*second)["status"], 0);
    EXPECT_EQ((*second)["written"], nlohmann::json::array());
    EXPECT_EQ(devices[0].settings(tq73sim::Port::A).rate, 38400);
    for (std::size_t i = 1; i < kTq73s; ++i) {
        EXPECT_EQ(Received(i), (Strings{"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"})) << kUnits[i].node;
    }

    const Outcome refused = RunTq73ctl({"apply", "--undo", receipt, "-p", "ttyACM2"});
    std::remove(receipt.c_str());
    EXPECT_EQ(refused.status, 3);
    EXPECT_THAT(refused.err, HasSubstr(": has no line for the device with serial number TQ73A0002 (ttyACM2) that "
                                       "wrote to it\n"));
    EXPECT_EQ(Received(1), (Strings{"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"})) << "the named port was not opened";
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
