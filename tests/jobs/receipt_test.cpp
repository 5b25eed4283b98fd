// Receipts: the lines written, and how undo reads them, whatever wrote them.

#include "jobs/receipt.h"
#include "tests/jobs/loaded_device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using enum SettingField;
using Status = ExitStatus;

TEST(Receipts, ALineHoldsWhatWasThereAndWhatIsNowAsConfigurationFiles) {
    PortResult entry = {"ttyACM0", {"TQ73A0001", "/dev/serial/by-id/usb-Tokyo_TQ-73_TQ73A0001-if00"}};
    entry.probe = Probe{Probe::Kind::Tq73, "TQ-73", "TQ73-0001", "Firmware Version 1.23", ""};
    entry.before = LoadedDevice();
    entry.after = LoadedDevice();
    entry.after->lines[0].parity = "E";
    entry.written = {"SBRTA,9600,8,E,1,N"};
    entry.verified = true;
    const auto time = std::chrono::sys_days{std::chrono::year{2026} / 12 / 3} + std::chrono::hours{4} +
                      std::chrono::minutes{5} + std::chrono::seconds{6} + std::chrono::milliseconds{700};
    // In Tokyo, 9 hours ahead: the time is written in UTC all the same. A POSIX zone, which needs no tzdata.
    const char* zone = std::getenv("TZ");
    const std::string previousZone = zone != nullptr ? zone : "";
    setenv("TZ", "JST-9", 1);
    tzset();
    const std::string text = DoneLine(entry, time);
    zone != nullptr ? setenv("TZ", previousZone.c_str(), 1) : unsetenv("TZ");
    tzset();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    const nlohmann::json line = nlohmann::json::parse(text);
    EXPECT_EQ(line.at("time"), "2026-12-03T04:05:06Z");
    EXPECT_EQ(line.at("stage"), "done");
    EXPECT_TRUE(line.at("unanswered").is_null());
    EXPECT_EQ(line.at("serial"), "TQ73A0001");
    EXPECT_EQ(line.at("link"), "/dev/serial/by-id/usb-Tokyo_TQ-73_TQ73A0001-if00");
    EXPECT_EQ(line.at("before").at("a").at("parity"), "N");
    EXPECT_EQ(line.at("after").at("a").at("parity"), "E");
    EXPECT_EQ(line.at("written"), nlohmann::json::parse(R"(["SBRTA,9600,8,E,1,N"])"));
    EXPECT_EQ(line.at("verified"), true);
    EXPECT_EQ(line.at("status"), 0);

    PortResult failed = {"ttyACM1", {}};
    failed.status = Status::ExchangeFailed;
    failed.message = "受信できませんでした。";
    const nlohmann::json unknown = nlohmann::json::parse(DoneLine(failed, time));
    EXPECT_TRUE(unknown.at("before").is_null());
    EXPECT_TRUE(unknown.at("after").is_null());
    EXPECT_EQ(unknown.at("status"), 6);

    // Before the first command: what the device holds and what is about to go, and no outcome yet.
    const nlohmann::json writing = nlohmann::json::parse(WritingLine(entry, {"SBRTA,9600,8,E,1,N"}, time));
    EXPECT_EQ(writing.at("stage"), "writing");
    EXPECT_EQ(writing.at("before").at("a").at("parity"), "N");
    EXPECT_EQ(writing.at("writing"), nlohmann::json::parse(R"(["SBRTA,9600,8,E,1,N"])"));
    EXPECT_FALSE(writing.contains("status"));
}

// Only a regular file can be a receipt; anything else is refused at once, with the system's reason.
TEST(Receipt, OnlyARegularFileCanBeOne) {
    const std::string fifo = testing::TempDir() + "receipt_test_fifo." + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, reason] : {std::pair<std::string, std::string>{"/dev/full", "not a regular file"},
                                       {testing::TempDir(), "Is a directory"},
                                       {fifo, "not a regular file"},
                                       {"/nonexistent/receipt", "No such file or directory"}}) {
        std::string error;
        EXPECT_FALSE(Receipt::Open(path, error)) << path;
        EXPECT_EQ(error, "cannot be written: " + reason) << path;
    }
    std::filesystem::remove(fifo);
}

// A line as a receipt has it: done, with `before` at `rate` for port A and what it wrote.
std::string Line(const char* port, const char* serial, const char* rate, std::vector<std::string> written = {"SBRTA"},
                 const char* stage = "done") {
    PortResult entry = {port, {serial, ""}};
    if (rate != nullptr) {
        entry.before = LoadedDevice();
        entry.before->lines[0].rate = rate;
    }
    entry.written = std::move(written);
    const auto now = std::chrono::system_clock::now();
    return (std::string(stage) == "done" ? DoneLine(entry, now) : WritingLine(entry, entry.written, now)) + "\n";
}

// What undo puts back on the device, from a receipt's text: the rate of port A, or none.
std::optional<std::string> UndoneRate(const std::string& receipt, const char* serial, const char* port,
                                      std::string& error, std::vector<std::string>* skipped = nullptr) {
    std::vector<std::string> said;
    const UndoFinding finding = UndoSettings(ReadReceipt(receipt, skipped != nullptr ? *skipped : said), serial, port);
    error = finding.error;
    if (finding.kind != UndoFinding::Kind::Settings) {
        return std::nullopt;
    }
    const auto rate = std::ranges::find_if(finding.settings,
                                           [](const Setting& s) { return s.port == DevicePort::A && s.field == Rate; });
    return rate == finding.settings.end() ? std::nullopt : std::optional<std::string>(rate->value);
}

// The latest line with a `before` for the device that wrote to it: by serial number, by port for a device
// without one.
TEST(Receipts, UndoTakesTheLatestBeforeOfTheDevice) {
    const std::string receipt = Line("ttyACM0", "SN1", "1200") + Line("ttyACM1", "SN2", "2400") + "\n" +
                                Line("ttyACM5", "SN1", "4800") + Line("ttyACM0", "", "300") +
                                Line("ttyACM5", "SN1", nullptr);
    struct UndoCase {
        const char* serial;
        const char* port;
        const char* rate; // none: refused
    };
    for (const UndoCase& c :
         {UndoCase{"SN1", "ttyACM0", "4800"}, UndoCase{"SN2", "ttyACM9", "2400"}, UndoCase{"", "ttyACM0", "300"},
          UndoCase{"SN3", "ttyACM0", nullptr}, UndoCase{"", "ttyACM5", nullptr}}) {
        SCOPED_TRACE(std::string(c.serial) + " on " + c.port);
        std::string error;
        const std::optional<std::string> rate = UndoneRate(receipt, c.serial, c.port, error);
        if (c.rate == nullptr) {
            EXPECT_FALSE(rate);
            EXPECT_NE(error.find("has no line for the device"), std::string::npos) << error;
            EXPECT_NE(error.find(c.port), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(rate, c.rate) << error;
    }
}

// Lines whose commands were not written are passed over: a second run that found nothing to change, a run whose
// first command the device refused. A `writing` line without its `done` line (the program was killed mid-write)
// may have written, and is taken.
TEST(Receipts, UndoPassesOverLinesThatWroteNothing) {
    struct StageCase {
        const char* name;
        std::string receipt;
        const char* rate;
    };
    const std::string first = Line("ttyACM0", "SN1", "1200");
    for (const StageCase& c : {
             StageCase{"SecondRunChangedNothing", first + Line("ttyACM0", "SN1", "38400", {}), "1200"},
             StageCase{"RefusedFirstCommand",
                       first + Line("ttyACM0", "SN1", "38400", {"SBRTA"}, "writing") +
                           Line("ttyACM0", "SN1", "38400", {}),
                       "1200"},
             StageCase{"KilledMidWrite", first + Line("ttyACM0", "SN1", "38400", {"SBRTA"}, "writing"), "38400"},
             StageCase{"KilledThenFailedBeforeWriting",
                       first + Line("ttyACM0", "SN1", "38400", {"SBRTA"}, "writing") + Line("ttyACM0", "SN1", nullptr),
                       "38400"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(UndoneRate(c.receipt, "SN1", "ttyACM0", error), c.rate) << error;
    }
}

// Without settings to put back, undo tells a device whose lines wrote nothing to it (it already matched, or failed
// before its first command) from one the receipt has no line for, by serial number or by port alike.
TEST(Receipts, UndoTellsADeviceNeverWrittenFromOneNeverSeen) {
    using Kind = UndoFinding::Kind;
    struct FindingCase {
        const char* name;
        std::string receipt;
        const char* serial;
        Kind kind;
    };
    const std::string other = Line("ttyACM1", "SN2", "2400");
    for (const FindingCase& c : {
             FindingCase{"AlreadyMatched", other + Line("ttyACM0", "SN1", "9600", {}), "SN1", Kind::NothingWritten},
             FindingCase{"FailedBeforeLoading", other + Line("ttyACM0", "SN1", nullptr, {}), "SN1",
                         Kind::NothingWritten},
             FindingCase{"NoSerialAlreadyMatched", Line("ttyACM0", "", "9600", {}), "", Kind::NothingWritten},
             FindingCase{"AnotherDevicesLines", other, "SN1", Kind::NoLine},
             FindingCase{"AnotherPortsLines", Line("ttyACM7", "", "9600"), "", Kind::NoLine},
             FindingCase{"Written", other + Line("ttyACM0", "SN1", "1200"), "SN1", Kind::Settings},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> skipped;
        const UndoFinding finding = UndoSettings(ReadReceipt(c.receipt, skipped), c.serial, "ttyACM0");
        EXPECT_EQ(finding.kind, c.kind);
        EXPECT_EQ(finding.error.empty(), c.kind == Kind::Settings) << finding.error;
    }
}

// A receipt's text, the rate undo finds in it for the device with serial number S on ttyACM0, and the lines
// said to be skipped.
struct ReadCase {
    const char* name;
    std::string receipt;
    const char* rate;
    std::vector<std::string> skipped;
};

void ExpectRead(const ReadCase& c) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::vector<std::string> skipped;
    EXPECT_EQ(UndoneRate(c.receipt, "S", "ttyACM0", error, &skipped), c.rate) << error;
    EXPECT_EQ(skipped, c.skipped);
}

// A line that is no receipt line is skipped, named by its number, and the other lines still serve; of a torn
// line with a whole one appended to it, the whole one is read.
TEST(Receipts, LinesThatAreNoReceiptLinesAreSkipped) {
    const std::string good = Line("ttyACM0", "S", "1200");
    const std::string torn = Line("ttyACM0", "S", "4800").substr(0, 60);
    const std::string hostile = R"({"before":)" + std::string(50000, '[') + "\n";
    for (const ReadCase& c : {
             ReadCase{"TornLastLine", good + torn, "1200", {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"TornLineAppendedTo",
                      torn + Line("ttyACM0", "S", "2400"),
                      "2400",
                      {"line 1 begins with a torn line, which is skipped"}},
             ReadCase{"NotJson", "\nnot json\n" + good, "1200", {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"NoBefore",
                      "{}\n[1]\n" + good,
                      "1200",
                      {"line 1 is no receipt line, and is skipped", "line 2 is no receipt line, and is skipped"}},
             ReadCase{"NestedDeep", good + hostile, "1200", {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"UnknownStage",
                      good + R"({"stage":"later","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"OtherFormat",
                      good + R"({"format":"tq73ctl-watch","version":1,"serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"LaterVersion",
                      good + R"({"format":"tq73ctl-receipt","version":2,"serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"FormatWithoutStage",
                      good + R"({"format":"tq73ctl-receipt","version":1,"serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"StageNotText",
                      good + R"({"stage":{"x":1},"serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"VersionNotWhole",
                      good + R"({"format":"tq73ctl-receipt","version":1.0,"stage":"done","serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
             ReadCase{"FormatWithoutVersion",
                      good + R"({"format":"tq73ctl-receipt","serial":"S","before":{}})",
                      "1200",
                      {"line 2 is no receipt line, and is skipped"}},
         }) {
        ExpectRead(c);
    }
}

// Receipts written by earlier versions still serve: lines without a stage are done lines, lines without a format
// are read alike, and a torn line of either kind is passed over.
TEST(Receipts, LinesOfEarlierVersionsStillServe) {
    const std::string withoutStage =
        R"({"time":"2026-12-01T00:00:00Z","port":"ttyACM0","serial":"S","link":"","firmware":"","before":)"
        R"({"format":"tq73ctl","version":1,"a":{"rate":"1200"}},"after":null,"written":["SBRTA"],)"
        R"("verified":true,"status":0,"message":""})"
        "\n";
    const std::string withoutFormat =
        R"({"time":"2026-12-02T00:00:00Z","stage":"done","port":"ttyACM0","serial":"S","link":"","firmware":"",)"
        R"("before":{"format":"tq73ctl","version":1,"device":{"port":"ttyACM0","firmware":"","hardwareId":""},)"
        R"("a":{"rate":"2400"}},"after":null,"written":["SBRTA"],"unanswered":null,"verified":true,"status":0,)"
        R"("message":""})"
        "\n";
    for (const ReadCase& c : {
             ReadCase{"WithoutAStage", withoutStage, "1200", {}},
             ReadCase{"WithoutAFormat", withoutStage + withoutFormat, "2400", {}},
             ReadCase{"ThenThisVersion", withoutFormat + Line("ttyACM0", "S", "4800"), "4800", {}},
             ReadCase{"TornThenAppendedTo",
                      withoutFormat.substr(0, 70) + withoutStage,
                      "1200",
                      {"line 1 begins with a torn line, which is skipped"}},
             ReadCase{"TornThenThisVersionAppended",
                      withoutFormat.substr(0, 70) + Line("ttyACM0", "S", "4800"),
                      "4800",
                      {"line 1 begins with a torn line, which is skipped"}},
             ReadCase{"TornOfThisVersionThenAnEarlierAppended",
                      Line("ttyACM0", "S", "4800").substr(0, 70) + withoutFormat,
                      "2400",
                      {"line 1 begins with a torn line, which is skipped"}},
         }) {
        ExpectRead(c);
    }
}

} // namespace
