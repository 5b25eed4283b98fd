// What one port comes to, from opening it to closing it, against the simulated TQ-73 behind a pseudo-terminal:
// the work of every command of tq73ctl that touches a device, in process.

#include "jobs/job.h"
#include "jobs/receipt.h"
#include "jobs/work_gate.h"
#include "tests/link/simulated_device.h"
#include "tests/support/case_name.h"
#include "tests/support/commands_received.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Strings = std::vector<std::string>;
using enum SettingField;
using Found = Target::Found;

const Strings kLoad = {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"};
const std::vector<Setting> kSettings = {{DevicePort::A, Rate, "38400"}, {DevicePort::A, Parity, "N"}};

Strings Joined(Strings first, const Strings& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class RunJobTest : public SimulatorOnPty {
protected:
    void TearDown() override { std::filesystem::remove(m_receiptPath); }

    Target At(Found found, const std::string& label = "TQ-73 USB Serial Device") const {
        return {{label, PortName()}, {}, found};
    }
    static Job Applying(const std::vector<Setting>& settings = kSettings) {
        Job job;
        job.action = Job::Action::Apply;
        job.settings = settings;
        return job;
    }
    Receipt& OpenReceipt() {
        std::string error;
        m_receipt = Receipt::Open(m_receiptPath, error);
        EXPECT_TRUE(m_receipt) << error;
        return *m_receipt;
    }
    std::vector<nlohmann::json> ReceiptLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(m_receiptPath);
        for (std::string line; std::getline(file, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    Strings Received() const { return CommandsReceived(device.transcript()); }

    const std::string m_receiptPath = testing::TempDir() + "job_test_receipt." + std::to_string(getpid());
    std::unique_ptr<Receipt> m_receipt;
};

// Only what differs is written, and read back; the same job again finds nothing to write.
TEST_F(RunJobTest, ANamedTq73IsSetWhereItDiffersAndReadBack) {
    const PortResult set = RunJob(At(Found::Named), Applying());
    EXPECT_EQ(set.outcome, Outcome::Set);
    EXPECT_EQ(set.status, ExitStatus::Ok);
    EXPECT_TRUE(set.verified);
    EXPECT_EQ(set.message, "");
    EXPECT_THAT(set.written, ElementsAre("SBRTA,38400,8,N,1,N"));
    ASSERT_TRUE(set.before && set.after && set.probe);
    EXPECT_EQ(set.before->lines[0].rate, "9600");
    EXPECT_EQ(set.after->lines[0].rate, "38400");
    EXPECT_EQ(set.probe->firmware, "Firmware Version 1.23");
    EXPECT_EQ(set.differences.size(), 1U);
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 38400);
    EXPECT_EQ(Received(), Joined(kLoad, {"SBRTA,38400,8,N,1,N", "GBRTA"}));

    device.ClearTranscript();
    const PortResult again = RunJob(At(Found::Named), Applying());
    EXPECT_EQ(again.outcome, Outcome::AlreadyMatched);
    EXPECT_EQ(again.status, ExitStatus::Ok);
    EXPECT_TRUE(again.written.empty());
    EXPECT_EQ(Received(), kLoad);
}

// get and diff load and compare; they write nothing and record nothing, even with a receipt at hand.
TEST_F(RunJobTest, GetAndDiffWriteNothing) {
    Job job;
    job.receipt = &OpenReceipt();
    job.settings = kSettings;
    for (const Job::Action action : {Job::Action::Get, Job::Action::Diff}) {
        job.action = action;
        const PortResult result = RunJob(At(Found::Named), job);
        EXPECT_EQ(result.status, ExitStatus::Ok);
        ASSERT_TRUE(result.before);
        EXPECT_EQ(result.before->identity.hardwareId, "TQ73-0001");
        EXPECT_EQ(result.outcome, action == Job::Action::Diff ? Outcome::Differs : Outcome::Matches);
        EXPECT_EQ(result.differences.size(), action == Job::Action::Diff ? 1U : 0U);
    }
    EXPECT_EQ(Received(), Joined(kLoad, kLoad));
    EXPECT_TRUE(ReceiptLines().empty());
}

struct PortCase {
    const char* name;
    tq73sim::Faults faults;
    std::string model;
    Found found;
    const char* label;
    Outcome outcome;
    ExitStatus status;
    const char* message; // a part of it
    Strings notes{};
    // Its commands were sent, after a `writing` line.
    bool wrote = false;

    friend void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }
};

class PortCases : public RunJobTest, public testing::WithParamInterface<PortCase> {};

// A port a search found is a TQ-73 that failed when it says it is one or its USB identity names one, and
// otherwise passes for no TQ-73; a named port is a TQ-73, and its failures are said as its link said them. Every
// TQ-73 tried, failed or not, gets a `done` line with its result, after a `writing` line when it was written to.
TEST_P(PortCases, ComeToTheirOutcomeAndAreRecorded) {
    const PortCase& c = GetParam();
    device.SetFaults(c.faults);
    device.SetIdentity({.model = c.model});
    Job job = Applying();
    job.receipt = &OpenReceipt();
    const PortResult result = RunJob(At(c.found, c.label), job);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.message, HasSubstr(c.message));
    EXPECT_EQ(result.notes, c.notes);
    const std::vector<nlohmann::json> lines = ReceiptLines();
    ASSERT_EQ(lines.size(), (IsTq73(c.outcome) ? 1U : 0U) + (c.wrote ? 1U : 0U));
    if (c.wrote) {
        EXPECT_EQ(lines.front().at("stage"), "writing");
        EXPECT_THAT(lines.front().at("writing"), ElementsAre("SBRTA,38400,8,N,1,N"));
    }
    if (!lines.empty()) {
        EXPECT_EQ(lines.back().at("stage"), "done");
        EXPECT_EQ(lines.back().at("status"), static_cast<int>(c.status));
        EXPECT_EQ(lines.back().at("message"), result.message);
        EXPECT_EQ(lines.back().at("port"), PortName());
    }
}

const char* const kTq73Label = "TQ-73 USB Serial Device";
const char* const kOtherLabel = "USB Serial Device";
const tq73sim::Faults kSilent = {.silent = true};

INSTANTIATE_TEST_SUITE_P(
    RunJob, PortCases,
    testing::Values(
        PortCase{"ListedTq73", {}, "TQ-73", Found::Listed, kOtherLabel, Outcome::Set, ExitStatus::Ok, "", {}, true},
        PortCase{"SilentWhereUsbNamesTq73", kSilent, "TQ-73", Found::Listed, kTq73Label, Outcome::Failed,
                 ExitStatus::ExchangeFailed, "no answer: 受信できませんでした。; its USB identity names a TQ-73"},
        PortCase{"SilentElsewhere", kSilent, "TQ-73", Found::Listed, kOtherLabel, Outcome::NoAnswer, ExitStatus::Ok,
                 "受信できませんでした。"},
        PortCase{"OtherModel",
                 {},
                 "TQ-74",
                 Found::Listed,
                 kOtherLabel,
                 Outcome::Skipped,
                 ExitStatus::Ok,
                 "not a TQ-73: it answers as \"TQ-74\""},
        PortCase{"OtherModelWhereUsbNamesTq73",
                 {},
                 "TQ-74",
                 Found::Listed,
                 kTq73Label,
                 Outcome::Failed,
                 ExitStatus::NotTq73,
                 "not a TQ-73"},
        PortCase{"NamedAndSilent", kSilent, "TQ-73", Found::Named, "", Outcome::Failed, ExitStatus::ExchangeFailed,
                 "受信できませんでした。"},
        PortCase{"WriteRefused",
                 {.errors = {{"SBRTA", 3}}},
                 "TQ-73",
                 Found::Listed,
                 kTq73Label,
                 Outcome::Failed,
                 ExitStatus::ExchangeFailed,
                 "code: 3; the device accepted none of the commands sent",
                 {"the device accepted none of the commands sent"},
                 true},
        PortCase{"ReadsBackOtherwise",
                 {.ignored = {"SBRTA"}},
                 "TQ-73",
                 Found::Named,
                 "",
                 Outcome::Failed,
                 ExitStatus::ReadBackDiffers,
                 "a.rate: wrote 38400, the device reports 9600",
                 {"a.rate: wrote 38400, the device reports 9600"},
                 true}),
    CaseName());

// What a job tells its listener: the failures it shows, each with its port, and the trace.
class RecordingListener : public JobListener {
public:
    void ShowFailure(const std::string& port, const Report& report) override {
        shown.push_back(port + ": " + report.text);
    }
    void Trace(std::string_view line) override { traced += line; }

    std::vector<std::string> shown;
    std::string traced;
};

// A named port's failures are told to the listener as they happen; a port of a search is asked quietly, its
// failure kept for its line. The engine itself prints nothing.
TEST_F(RunJobTest, OnlyANamedPortShowsItsFailures) {
    device.SetFaults(kSilent);
    for (const Found found : {Found::Named, Found::Listed}) {
        RecordingListener listener;
        Job job = Applying();
        job.listener = &listener;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        RunJob(At(found), job);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(listener.shown, found == Found::Named ? Strings{PortName() + ": 受信できませんでした。"} : Strings{});
    }
}

// The trace goes to the listener, a line per command and reply; the ports of a search name themselves in it.
TEST_F(RunJobTest, TheTraceGoesToTheListener) {
    for (const Found found : {Found::Named, Found::Listed}) {
        RecordingListener listener;
        Job job;
        job.listener = &listener;
        job.trace = true;
        EXPECT_EQ(RunJob(At(found), job).outcome, Outcome::Matches);
        const std::string prefix = found == Found::Named ? "" : PortName() + " ";
        EXPECT_THAT(listener.traced, testing::StartsWith(prefix + "> GINF\n" + prefix + "< OKTQ-73,"));
        EXPECT_THAT(listener.traced, testing::HasSubstr(prefix + "> GXCHB\n"));
    }
}

// The job's gate: once a count of devices has been begun, or the run is ending, no further port is asked; a port
// already at work is finished. Neither is a failure.
TEST_F(RunJobTest, TheGateDecidesWhetherWorkMayBegin) {
    WorkGate gate(nullptr, 1);
    Job job = Applying();
    job.gate = &gate;
    EXPECT_EQ(gate.Why(), WorkGate::Closed::No);
    EXPECT_EQ(RunJob(At(Found::Listed), job).outcome, Outcome::Set);
    EXPECT_EQ(gate.Why(), WorkGate::Closed::CountReached);
    device.ClearTranscript();
    PortResult beyond = RunJob(At(Found::Plugged), job);
    EXPECT_EQ(beyond.outcome, Outcome::NotStarted);
    EXPECT_EQ(beyond.status, ExitStatus::Ok);
    EXPECT_EQ(Received(), Strings{});
    EXPECT_EQ(gate.Begin(), WorkGate::Closed::CountReached);

    WorkGate ending(nullptr, std::nullopt);
    ending.End();
    job.gate = &ending;
    device.ClearTranscript();
    beyond = RunJob(At(Found::Listed), job);
    EXPECT_EQ(beyond.outcome, Outcome::NotStarted);
    EXPECT_EQ(beyond.status, ExitStatus::Ok);
    EXPECT_EQ(Received(), Strings{});
    EXPECT_EQ(ending.Begin(), WorkGate::Closed::No) << "a port at work when the run began to end is finished";
}

// A receipt that takes no `writing` line (here the file-size limit, with SIGXFSZ ignored, so that the write fails
// with EFBIG) leaves the device untouched and says why; from then on no port is started.
TEST_F(RunJobTest, AReceiptThatTakesNoLineLeavesTheDeviceAlone) {
    Job job = Applying();
    job.receipt = &OpenReceipt();
    WorkGate gate(job.receipt, std::nullopt);
    job.gate = &gate;
    EXPECT_EQ(RunJob(At(Found::Named), Applying({{DevicePort::B, Rate, "9600"}})).outcome, Outcome::AlreadyMatched);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = limit;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    device.ClearTranscript();
    const PortResult result = RunJob(At(Found::Named), job);
    const PortResult next = RunJob(At(Found::Listed), job);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, ignored);
    const std::string failure = m_receiptPath + ": cannot be written: File too large";
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.status, ExitStatus::File);
    EXPECT_EQ(result.message, failure + "; the device was left as it was");
    EXPECT_THAT(result.notes, ElementsAre(result.message));
    EXPECT_EQ(Received(), kLoad);
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 9600);
    EXPECT_EQ(next.outcome, Outcome::NotStarted);
    EXPECT_EQ(next.status, ExitStatus::File);
    EXPECT_EQ(next.message, "not asked: " + failure);
}

// watch's claims: a device is done once per run; one that failed is let go and done when it comes again; with
// `again` every time.
TEST_F(RunJobTest, AClaimedDeviceIsDoneOncePerRun) {
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again" : "once");
        Claims claims(again);
        Job job = Applying({{DevicePort::B, Xon, again ? "05" : "01"}});
        job.claims = &claims;
        device.SetFaults({.errors = {{"SXCHB", 3}}});
        EXPECT_EQ(RunJob(At(Found::Listed), job).outcome, Outcome::Failed);
        device.SetFaults({});
        EXPECT_EQ(RunJob(At(Found::Plugged), job).outcome, Outcome::Set);
        device.ClearTranscript();
        const PortResult next = RunJob(At(Found::Plugged), job);
        EXPECT_EQ(next.outcome, again ? Outcome::AlreadyMatched : Outcome::DoneBefore);
        EXPECT_EQ(next.status, ExitStatus::Ok);
        EXPECT_EQ(next.message, "");
        EXPECT_EQ(Received(), again ? kLoad : Strings{"GINF"});
    }
}

// Undo puts back the `before` of the device's latest receipt line. A named port without a line that wrote to it
// is refused before it is opened. A port of a search is loaded and left as it is, which is no failure: "not in
// this receipt" when the receipt has no line of it, "nothing to undo" when its lines wrote nothing.
TEST_F(RunJobTest, UndoPutsBackWhatTheReceiptFoundOrTouchesNothing) {
    Job job;
    job.action = Job::Action::Undo;
    job.undoPath = "r.jsonl";
    std::string receipt =
        R"({"port":"ttyS9","serial":"","before":{"format":"tq73ctl","version":1,"a":{"rate":"1200"}},"written":["SBRTA"]})";
    std::vector<std::string> skipped;
    job.undoRecords = ReadReceipt(receipt, skipped);
    device.ClearTranscript();
    const PortResult refused = RunJob(At(Found::Named), job);
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_EQ(refused.status, ExitStatus::File);
    EXPECT_EQ(refused.message, "r.jsonl: has no line for the device on " + PortName() + " that wrote to it");
    EXPECT_THAT(refused.notes, ElementsAre(refused.message));
    EXPECT_EQ(Received(), Strings{});

    const auto leftAsItIs = [&](Outcome outcome) {
        device.ClearTranscript();
        const PortResult left = RunJob(At(Found::Listed), job);
        EXPECT_EQ(left.outcome, outcome);
        EXPECT_EQ(left.status, ExitStatus::Ok);
        EXPECT_EQ(left.message, "");
        EXPECT_TRUE(left.written.empty());
        EXPECT_TRUE(left.before && left.after);
        EXPECT_EQ(Received(), kLoad);
    };
    leftAsItIs(Outcome::NotInReceipt);
    const PortResult matched = RunJob(At(Found::Named), Applying({{DevicePort::A, Rate, "9600"}}));
    ASSERT_EQ(matched.outcome, Outcome::AlreadyMatched);
    job.undoRecords = ReadReceipt(receipt + "\n" + DoneLine(matched, std::chrono::system_clock::now()), skipped);
    leftAsItIs(Outcome::NothingToUndo);

    receipt += "\n" + DoneLine(RunJob(At(Found::Named), Applying()), std::chrono::system_clock::now());
    job.undoRecords = ReadReceipt(receipt, skipped);
    device.ClearTranscript();
    const PortResult undone = RunJob(At(Found::Named), job);
    EXPECT_EQ(undone.outcome, Outcome::Set);
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 9600);
}

} // namespace

// Statuses by their word in a failing expectation.
void PrintTo(ExitStatus status, std::ostream* os) {
    *os << JsonWord(status) << " (" << static_cast<int>(status) << ")";
}

namespace {

struct WriteFaultCase {
    const char* name;
    tq73sim::Faults faults;
    ExitStatus status;
    std::string message;
    std::string unanswered;
    // Port A's XON as `after` has it; empty: unknown.
    std::string xonAfter;

    friend void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }
};

class WriteFaults : public RunJobTest, public testing::WithParamInterface<WriteFaultCase> {};

// A command whose reply comes after its time-out may have been carried out, and is said so; the device is read
// again once a late reply has had time to come, and `after` says what it holds, or that it is unknown. A reply
// that lacks its fields is named.
TEST_P(WriteFaults, AreSaidAsTheyAre) {
    const WriteFaultCase& c = GetParam();
    device.SetFaults(c.faults);
    const PortResult result =
        RunJob(At(Found::Listed), Applying({{DevicePort::A, Rate, "19200"}, {DevicePort::A, Xon, "01"}}));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message.substr(result.message.find("; ") + 2), c.message);
    EXPECT_EQ(result.unanswered, c.unanswered);
    EXPECT_EQ(result.after ? result.after->characters[0].xon : "", c.xonAfter);
}

INSTANTIATE_TEST_SUITE_P(
    RunJob, WriteFaults,
    testing::Values(WriteFaultCase{"LateReply",
                                   {.late = {{"SXCHA", std::chrono::milliseconds(700)}}},
                                   ExitStatus::ExchangeFailed,
                                   "the device accepted SBRTA; SXCHA got no answer and may have been carried out",
                                   "SXCHA,01,13",
                                   "01"},
                    WriteFaultCase{
                        "MuchLaterReply",
                        {.late = {{"SXCHA", std::chrono::milliseconds(2500)}}},
                        ExitStatus::ExchangeFailed,
                        "the device accepted SBRTA; SXCHA got no answer and may have been carried out; what the "
                        "device holds now is unknown",
                        "SXCHA,01,13",
                        ""},
                    WriteFaultCase{"ShortReply",
                                   {.shortReplies = {"SBRTA"}},
                                   ExitStatus::NotTq73,
                                   "every command was accepted, but the reply to SBRTA lacks its fields",
                                   "",
                                   ""}),
    CaseName());

} // namespace
