// A command's steps before any device is asked, in process: the port it takes without -p, and the refusals of
// settings, files and receipts, which come before any port is looked for.

#include "cli/commands.h"
#include "tests/support/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first two labels name USB and the third does not; the cases expect only the first two to be
// taken without a named port.
const PortEntry kUsb0{"TQ-73 USB Serial Device (ttyACM0)", "ttyACM0"};
const PortEntry kUsb1{"USB Serial Device (ttyUSB0)", "ttyUSB0"};
const PortEntry kBuiltIn{"Communications Port (ttyS0)", "ttyS0"};

// One port choice: the ports enumeration lists, in that order, the -p value if any, whether the
// command writes, and the expected status.
struct ChoiceCase {
    const char* name;
    std::vector<PortEntry> ports;
    std::optional<std::string> named;
    bool writes;
    // The port taken, or none.
    std::optional<std::string> port;
    ExitStatus status;
    // Gtest prints a parameter with PrintTo in failure messages, so a failing case shows only its
    // name.
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class PortChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PortChoices, TakeTheNamedPortOrTheOnlyUsbPortAndNeverGuessForAWrite) {
    const ChoiceCase& c = GetParam();
    // Fills the table in the case's order and reports success, so list order alone decides which
    // port comes first.
    const PortEnumeration enumerate = [&](PortTable& table) {
        for (const PortEntry& entry : c.ports) {
            table.Add(entry);
        }
        return true;
    };
    // Starts at Ok, so a case expecting Ok also passes when ChoosePort leaves the status
    // untouched.
    ExitStatus status = ExitStatus::Ok;
    EXPECT_EQ(ChoosePort({.port = c.named}, enumerate, c.writes, status), c.port);
    EXPECT_EQ(status, c.status);
}

// Trace of AReadTakesTheFirstOfSeveral: ttyUSB0 is listed before ttyACM0, so a read takes ttyUSB0.
// The same two ports for a write give NoPort instead. A named ttyS0 is taken though it is not in
// the list.
INSTANTIATE_TEST_SUITE_P(
    Ports, PortChoices,
    testing::Values(ChoiceCase{"TheOnlyUsbPort", {kBuiltIn, kUsb1}, {}, true, "ttyUSB0", ExitStatus::Ok},
                    ChoiceCase{"NoUsbPortIsNoGuess", {kBuiltIn}, {}, false, {}, ExitStatus::NoPort},
                    ChoiceCase{"NoPortAtAll", {}, {}, false, {}, ExitStatus::NoPort},
                    ChoiceCase{"AReadTakesTheFirstOfSeveral", {kUsb1, kUsb0}, {}, false, "ttyUSB0", ExitStatus::Ok},
                    ChoiceCase{"AWriteRefusesToChooseAmongSeveral", {kUsb0, kUsb1}, {}, true, {}, ExitStatus::NoPort},
                    ChoiceCase{"ANamedPortWhateverTheList", {kUsb0, kUsb1}, "ttyS0", true, "ttyS0", ExitStatus::Ok},
                    ChoiceCase{"ANameThatIsNoPort", {kUsb0}, "/etc/passwd", false, {}, ExitStatus::CannotOpen}),
    CaseName());

// A folder of its own for the files the cases give.
class Refusals : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folder apart from any other process running this binary at the
        // same time.
        m_folder = std::filesystem::temp_directory_path() / ("tq73ctl-commands-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any case reads the file. A rate of 38400 passes and 100 is refused.
        std::ofstream(m_folder / "known.json") << R"({"format":"tq73ctl","version":1,"a":{"rate":"38400"}})";
        std::ofstream(m_folder / "low.json") << R"({"format":"tq73ctl","version":1,"a":{"rate":"100"}})";
    }
    // Removes the folder with everything a case left in it, such as the FIFO or r.jsonl.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string File(const char* name) const { return (m_folder / name).string(); }

    // The command's job prepared, and kept when it was; no port is looked for before.
    ExitStatus Run(const Options& options, Job::Action action, SettingsFrom from) {
        ExitStatus refusal = ExitStatus::Ok;
        std::optional<PreparedJob> prepared = PrepareJob(options, action, from, refusal);
        // Overwritten on every call, so after a refusal it holds no job from an earlier Run.
        s_ran = prepared ? std::optional<Job>(prepared->job) : std::nullopt;
        return refusal;
    }

    static inline std::optional<Job> s_ran;
    std::filesystem::path m_folder;
};

TEST_F(Refusals, ComeBeforeAnyPortAndSayTheirStatus) {
    using Action = Job::Action;
    // The unknown field is a usage error, while a known field with a refused value gives
    // ValueRefused, whether it comes from words or from a file.
    EXPECT_EQ(Run({.arguments = {"a.speed=1"}}, Action::Apply, SettingsFrom::Words), ExitStatus::Usage);
    EXPECT_EQ(Run({.arguments = {"a.rate=100"}}, Action::Apply, SettingsFrom::Words), ExitStatus::ValueRefused);
    EXPECT_EQ(Run({.arguments = {File("low.json")}}, Action::Diff, SettingsFrom::File), ExitStatus::ValueRefused);
    EXPECT_EQ(Run({.arguments = {File("missing.json")}}, Action::Apply, SettingsFrom::File), ExitStatus::File);
    EXPECT_EQ(Run({.undo = File("missing.jsonl")}, Action::Apply, SettingsFrom::File), ExitStatus::File);
    EXPECT_EQ(Run({.receipt = m_folder.string(), .arguments = {File("known.json")}}, Action::Apply, SettingsFrom::File),
              ExitStatus::File)
        << "a folder is no receipt";
    // Only the last Run counts here; it was refused, so nothing was kept.
    EXPECT_EQ(s_ran, std::nullopt);
}

// A FIFO nobody writes to reads as empty, at once; a pipe that is open already is read as a file is.
TEST_F(Refusals, AFifoWithoutAWriterIsNoConfigurationAndAnOpenPipeIsOne) {
    ASSERT_EQ(mkfifo(File("fifo.json").c_str(), 0600), 0);
    EXPECT_EQ(Run({.arguments = {File("fifo.json")}}, Job::Action::Diff, SettingsFrom::File), ExitStatus::File);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const std::string text = R"({"format":"tq73ctl","version":1,"b":{"flow":"H"}})";
    // The short text fits in the pipe's buffer, so the write completes with no reader. Closing the
    // write end then lets the reader reach end of file after the text.
    ASSERT_EQ(write(pipeFds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(pipeFds[1]);
    // The /dev/fd path names the read end, which this process holds open.
    EXPECT_EQ(Run({.arguments = {"/dev/fd/" + std::to_string(pipeFds[0])}}, Job::Action::Diff, SettingsFrom::File),
              ExitStatus::Ok);
    close(pipeFds[0]);
    ASSERT_TRUE(s_ran);
    EXPECT_EQ(s_ran->settings, (std::vector<Setting>{{DevicePort::B, SettingField::Flow, "H"}}));
}

TEST_F(Refusals, LetThroughAJobWithItsSettingsAndItsReceiptOpen) {
    const Options options{.force = true, .receipt = File("r.jsonl"), .arguments = {File("known.json")}};
    ASSERT_EQ(Run(options, Job::Action::Apply, SettingsFrom::File), ExitStatus::Ok);
    ASSERT_TRUE(s_ran);
    EXPECT_EQ(s_ran->action, Job::Action::Apply);
    EXPECT_EQ(s_ran->settings, (std::vector<Setting>{{DevicePort::A, SettingField::Rate, "38400"}}));
    EXPECT_TRUE(s_ran->choices.force);
    EXPECT_NE(s_ran->receipt, nullptr);
    // Preparing the job alone creates the receipt file.
    EXPECT_TRUE(std::filesystem::is_regular_file(File("r.jsonl"))) << "opened before the job runs";

    // Reads the receipt the previous Run opened; the job's action becomes Undo although Apply was
    // passed.
    ASSERT_EQ(Run({.undo = File("r.jsonl")}, Job::Action::Apply, SettingsFrom::File), ExitStatus::Ok);
    EXPECT_EQ(s_ran->action, Job::Action::Undo) << "--undo reads the receipt rather than a FILE";
}

} // namespace
