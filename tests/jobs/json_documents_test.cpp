// tq73ctl's JSON vocabulary: a port is told with the same keys in the same order by a run, by watch and by a
// receipt's done line.

#include "jobs/json_documents.h"
#include "jobs/receipt.h"
#include "tests/jobs/loaded_device.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// ordered_json keeps keys in insertion order, so the list built here compares the order of the
// keys as well as which keys are present.
Strings KeysOf(const json& object) {
    Strings keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Takes `first` by value and appends `second`, so expected key lists can be built inline, e.g.
// {"format","version","event"} followed by kPortKeys and then {"seconds"}.
Strings Joined(Strings first, const Strings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The sixteen keys of a port object, in order. Run ports, watch device events and done lines all
// expect them in this order, after their own leading keys.
const Strings kPortKeys = {"port",       "serial",   "link",   "probe",   "model",       "firmware",
                           "hardwareId", "outcome",  "status", "message", "differences", "written",
                           "unanswered", "verified", "before", "after"};

// `before` is assigned from `state` before the rate changes, so it keeps port A at 9600 while
// `after` holds 19200, matching the one difference and the one written command.
PortResult SetPort() {
    PortResult result{"ttyACM0", {"TQ73A0001", "/dev/serial/by-id/usb-Tokyo_TQ-73_TQ73A0001-if00"}};
    result.probe = Probe{Probe::Kind::Tq73, "TQ-73", "TQ73-0001", "Firmware Version 1.23", ""};
    DeviceState state = LoadedDevice();
    result.before = state;
    state.lines[0].rate = "19200";
    result.after = state;
    result.outcome = Outcome::Set;
    result.differences = {{DevicePort::A, SettingField::Rate, "9600", "19200"}};
    result.written = {"SBRTA,19200,8,N,1,N"};
    result.verified = true;
    return result;
}

TEST(JsonDocuments, APortIsToldWithTheSameKeysInOneOrderWhereverItIsTold) {
    const PortResult result = SetPort();
    // The implicit conversion writes each difference as a setting name such as "a.rate" with the
    // device's and the wanted value.
    const json port = result;
    EXPECT_EQ(KeysOf(port), kPortKeys);
    EXPECT_EQ(port.at("differences"), json::parse(R"([{"setting": "a.rate", "device": "9600", "wanted": "19200"}])"));
    EXPECT_EQ(port.at("before").at("device").at("serial"), "TQ73A0001");
    EXPECT_EQ(port.at("after").at("a").at("rate"), "19200");

    // One Set outcome gives set 1, and every other count is still written, at 0.
    Tally tally;
    tally.Add(result.outcome, result.status);
    const json run = RunJson(ExitStatus::Ok, tally, kApplyCounted, {result});
    EXPECT_EQ(KeysOf(run), (Strings{"format", "version", "status", "counts", "ports"}));
    // The run document embeds the port object unchanged as ports[0].
    EXPECT_EQ(run.at("ports").at(0), port);
    EXPECT_EQ(run.at("counts"),
              json::parse(R"({"set": 1, "already-matched": 0, "failed": 0, "no-answer": 0, "skipped": 0})"));

    // A watch device event puts `seconds` after all the port keys.
    EXPECT_EQ(KeysOf(WatchDeviceJson(result, 0.5)),
              Joined(Joined({"format", "version", "event"}, kPortKeys), {"seconds"}));
    const auto time = std::chrono::system_clock::now();
    // DoneLine returns text, so it is parsed back to check the key order of the written line.
    EXPECT_EQ(KeysOf(json::parse(DoneLine(result, time))), Joined({"format", "version", "time", "stage"}, kPortKeys));
    // A writing line carries only part of the port keys, with no outcome or status, and the
    // commands about to be sent last under `writing`.
    EXPECT_EQ(KeysOf(json::parse(WritingLine(result, result.written, time))),
              (Strings{"format", "version", "time", "stage", "port", "serial", "link", "firmware", "hardwareId",
                       "before", "writing"}));
}

// A port left alone was never asked: it has no probe, and nothing is known of its device.
TEST(JsonDocuments, APortNeverAskedHasNoProbeAndNothingOfItsDevice) {
    // An empty link info and NotStarted: the text fields come out as empty strings, not null,
    // while probe, before and unanswered are null.
    PortResult result{"ttyACM3", {}};
    result.outcome = Outcome::NotStarted;
    const json port = result;
    EXPECT_TRUE(port.at("probe").is_null());
    for (const char* key : {"serial", "link", "model", "firmware", "hardwareId", "message"}) {
        EXPECT_EQ(port.at(key), "") << key;
    }
    EXPECT_EQ(port.at("outcome"), "not-started");
    EXPECT_TRUE(port.at("before").is_null());
    EXPECT_TRUE(port.at("unanswered").is_null());
}

// Each document says its kind and the version of that kind's contract first.
TEST(JsonDocuments, BeginWithTheirFormatAndVersion) {
    const PortResult result = SetPort();
    const Tally tally;
    for (const json& document :
         {json(Configuration{*result.before, result.names}), RunJson(ExitStatus::Ok, tally, kDiffCounted, {}),
          WatchEndJson(tally), json::parse(DoneLine(result, std::chrono::system_clock::now()))}) {
        const Strings keys = KeysOf(document);
        // This assertion stops the test before the two-element slice below could run past the end
        // of a shorter key list.
        ASSERT_GE(keys.size(), 2U);
        EXPECT_EQ(Strings(keys.begin(), keys.begin() + 2), (Strings{"format", "version"})) << document.dump();
        EXPECT_EQ(document.at("version"), 1) << document.dump();
    }
}

} // namespace
