// The real tq73ctl, run as a program in a umockdev testbed where the simulated TQ-73 is plugged in at
// /dev/ttyACM0, or against a simulated device on a pseudo-terminal of its own. The cases of tq73ctl_cases.h run
// on Windows too.

#include "sim/device.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "simulators.h"
#include "testbed/testbed.h"
#include "tests/cli/tq73ctl_cases.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/link/simulator_port.h"
#include "tests/support/case_name.h"
#include "tests/support/commands_received.h"
#include "tests/support/pty_pair.h"
#include "tests/support/simulator_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using testing::HasSubstr;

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

class Commands : public Tq73ctl, public testing::WithParamInterface<Tq73ctlCase> {};

// The simulator's faults and model, as tq73-sim takes them, on the device in the testbed.
void Simulate(tq73sim::Device& device, const char* simulator) {
    const std::size_t index = SimulatorIndex(simulator);
    ASSERT_LT(index, kSimulators.size()) << "no simulator " << simulator << " in simulators.cmake";
    ::Simulate(device, kSimulators[index].options);
}

const SystemNames kNames = {"ttyACM0", "/dev/ttyACM0", "ttyNoSuch9", "No such file or directory"};

TEST_P(Commands, EndWithTheirStatusOutputAndWire) {
    const Tq73ctlCase& c = GetParam();
    Simulate(device, c.simulator);
    const TempFile file(c.file);
    SystemNames names = kNames;
    names.file = file.path();
    names.receipt = file.path() + ".receipt";
    if (!c.first.empty()) {
        const Outcome first = RunTq73ctl(Filled(c.first, names));
        ASSERT_EQ(first.status, 0) << first.err;
    }
    const Outcome run = RunTq73ctl(Filled(c.args, names));
    std::remove(names.receipt.c_str());
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& text : Filled(c.out, names)) {
        EXPECT_THAT(run.out, HasSubstr(text));
    }
    for (const std::string& text : Filled(c.err, names)) {
        EXPECT_THAT(run.err, HasSubstr(text));
    }
    EXPECT_EQ(CommandsReceived(device.transcript()), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, testing::ValuesIn(kTq73ctlCases), CaseName());

// A reply the model never gives: the device reports a parity that the window has no button for.
TEST_F(Tq73ctl, ACodeWithoutButtonMustBeNamed) {
    device.SetFaults({.replies = {{"GBRTB", "OKB,9600,8,X,1,N,0.00"}}});
    const Outcome run = RunTq73ctl({"set", "a.rate=19200"});
    EXPECT_EQ(run.status, 8);
    EXPECT_THAT(run.err, HasSubstr("b.parity"));
    EXPECT_EQ(CommandsReceived(device.transcript()), kLoad);
}

// What the device sends reaches the terminal only as printable text: an escape sequence in its hardware id or
// in a rate figure shows as \xNN, in plain output and in JSON alike.
TEST_F(Tq73ctl, DeviceTextIsShownWithoutItsControlCharacters) {
    device.SetIdentity({.hardwareId = "TQ\x1B]0;owned\x07-\xC2\x9B"
                                      "2J"});
    device.SetFaults({.replies = {{"GBRTA", "OKA,9600\x1B[5m,8,N,1,N,0.00"}}});
    const Outcome plain = RunTq73ctl({"get"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_THAT(plain.out, HasSubstr("hardware  TQ\\x1B]0;owned\\x07-\\x9B2J\n"));
    EXPECT_THAT(plain.out, HasSubstr("port A 9600\\x1B[5m"));
    const Outcome json = RunTq73ctl({"get", "--json"});
    EXPECT_THAT(json.out, HasSubstr(R"("hardwareId": "TQ\\x1B]0;owned\\x07-\\x9B2J")"));
    const Outcome probed = RunTq73ctl({"list", "--probe"});
    EXPECT_THAT(probed.out, HasSubstr("TQ\\x1B]0;owned\\x07-\\x9B2J"));
    for (const std::string& out : {plain.out, json.out, probed.out}) {
        EXPECT_EQ(out.find_first_of("\x1B\x07"), std::string::npos) << out;
        EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos) << out;
    }
}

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
    const Outcome json = RunTq73ctl({"set", "--json", "a.rate=19200"});
    EXPECT_EQ(json.status, 4);
    EXPECT_EQ(nlohmann::json::parse(json.out).at("ports"), nlohmann::json::array()) << "no port was chosen";
    EXPECT_EQ(nlohmann::json::parse(json.out).at("status"), 4);
    EXPECT_TRUE(device.transcript().empty());
    testbed.Unplug(FakeDevice::UsbSerialAdapter);
}

// With no USB port, the window selects the first port, and list marks it so; a command without -p does not
// take it, since anything may be behind it.
TEST_F(Tq73ctl, WithoutAUsbPortSaysSoAndEndsWithItsStatus) {
    server.reset();
    testbed.Unplug(FakeDevice::Tq73);
    ASSERT_TRUE(testbed.Plug(FakeDevice::SerialPort));
    const Outcome run = RunTq73ctl({"get"});
    EXPECT_EQ(run.status, 4);
    EXPECT_THAT(run.err, HasSubstr("no USB serial port"));
    const Outcome list = RunTq73ctl({"list"});
    EXPECT_THAT(list.out, testing::StartsWith("* ttyS0  "));
    testbed.Unplug(FakeDevice::SerialPort);
}

struct FileCase {
    const char* name;
    std::string text;
    int status;
    std::string err;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class BadFiles : public Tq73ctl, public testing::WithParamInterface<FileCase> {};

// One line naming the file and what is wrong in it, and nothing sent to any port: for one device and for all.
TEST_P(BadFiles, AreRefusedBeforeAnythingIsSent) {
    const FileCase& c = GetParam();
    const TempFile file(c.text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"apply", file.path()}, std::vector<std::string>{"apply", "--all", file.path()}}) {
        const Outcome run = RunTq73ctl(args);
        EXPECT_EQ(run.status, c.status) << args[1];
        EXPECT_THAT(run.err, HasSubstr((c.status == 3 ? file.path() + ": " : "") + c.err)) << args[1];
        EXPECT_TRUE(device.transcript().empty()) << args[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    testing::Values(FileCase{"NotJson", "{", 3, "not JSON"},
                    FileCase{"UnknownKey", R"({"format":"tq73ctl","version":1,"a":{"baud":"9600"}})", 3,
                             "\"a\" has no setting \"baud\""},
                    FileCase{"FormatNotText", R"({"format": 5})", 3, "\"format\" must be a string"},
                    FileCase{"VersionText", R"({"format":"tq73ctl","version":"1"})", 3, "\"version\" must be"},
                    FileCase{"SettingTwice", R"({"format":"tq73ctl","version":1,"b":{"xon":"11","xon":"12"}})", 3,
                             "the key \"xon\" comes twice"},
                    FileCase{"BadValue", R"({"format":"tq73ctl","version":1,"b":{"xoff":"1FF"}})", 8,
                             "b.xoff: XON、XOFFは00-FFの範囲で指定してください。"}),
    CaseName());

TEST_F(Tq73ctl, AnUnreadableFileIsRefused) {
    const Outcome run = RunTq73ctl({"apply", "/nonexistent/known-good.json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, HasSubstr("cannot be read"));
    EXPECT_TRUE(device.transcript().empty());
}

// Only a regular file can be a receipt: anything else is refused with the system's reason before the device
// hears a thing.
TEST_F(Tq73ctl, AReceiptThatIsNoFileIsRefusedBeforeTheDeviceIsAsked) {
    for (const auto& [receipt, reason] :
         {std::pair<std::string, std::string>{"/dev/full", "not a regular file"}, {"/tmp", "Is a directory"}}) {
        const Outcome run = RunTq73ctl({"set", "--receipt", receipt, "a.rate=38400"});
        EXPECT_EQ(run.status, 3) << receipt;
        EXPECT_EQ(run.err, "tq73ctl: " + receipt + ": cannot be written: " + reason + "\n");
        EXPECT_TRUE(device.transcript().empty()) << receipt;
    }
}

// The receipt's lines, each parsed; a line that does not parse is null.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

// Killed while a slow device is being written, the program leaves the writing line, durable before the first
// command went out, and undo puts the device back from it.
TEST_F(Tq73ctl, AKillMidWriteLeavesALineThatUndoes) {
    const TempFile receipt("");
    device.SetFaults({.byteDelay = std::chrono::milliseconds(20)});
    {
        ChildProgram program(TQ73CTL_PATH, {"set", "--receipt", receipt.path(), "a.rate=38400", "b.parity=O"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (CommandsReceived(device.transcript()).size() < 6 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        program.Signal(SIGKILL);
        EXPECT_EQ(program.Wait(), 128 + SIGKILL);
    }
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 38400) << "the first command was carried out";
    const std::vector<nlohmann::json> lines = Lines(receipt.path());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].at("stage"), "writing");
    EXPECT_EQ(lines[0].at("writing"), nlohmann::json::parse(R"(["SBRTA,38400,8,N,1,N","SBRTB,38400,7,O,2,H"])"));

    // The reply the killed program was waiting for is still on its way, a byte at a time.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    device.SetFaults({});
    const Outcome undone = RunTq73ctl({"apply", "--undo", receipt.path()});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 9600);
    EXPECT_EQ(device.settings(tq73sim::Port::B).parity, 'E');
}

// A torn line (a write cut short) neither blocks the next run, whose lines start on a line of their own, nor
// the undo after it; two runs of the same settings undo to what was there before the first.
TEST_F(Tq73ctl, UndoGoesPastATornLineAndARunThatChangedNothing) {
    const TempFile receipt(R"({"time":"2026-12-01T00:00:00Z","stage":"writing","port":"ttyACM0","ser)");
    for (int run = 0; run < 2; ++run) {
        const Outcome set = RunTq73ctl({"set", "--receipt", receipt.path(), "a.rate=38400"});
        ASSERT_EQ(set.status, 0) << set.err;
    }
    const std::vector<nlohmann::json> lines = Lines(receipt.path());
    ASSERT_EQ(lines.size(), 4U) << "the torn line, the first run's two lines and the second's one";
    EXPECT_TRUE(lines[0].is_discarded());
    const Outcome undone = RunTq73ctl({"apply", "--undo", receipt.path()});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(undone.err, "tq73ctl: " + receipt.path() + ": line 1 is no receipt line, and is skipped\n");
    EXPECT_THAT(undone.out, HasSubstr("a.rate  38400 -> 9600\n"));
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 9600);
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

// tq73ctl with its standard output on `out` and its standard error on a pipe nobody reads, or on /dev/null; its
// exit status.
int RunWithOutputs(const std::vector<std::string>& args, const char* out, bool stderrPipeClosed) {
    int unread[2];
    if (pipe(unread) != 0) {
        return -1;
    }
    close(unread[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY, 0);
    if (stderrPipeClosed) {
        posix_spawn_file_actions_adddup2(&actions, unread[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv = {const_cast<char*>(TQ73CTL_PATH)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, TQ73CTL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(unread[1]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    const char* out;
    bool stderrPipeClosed;
    // What the device received all the same.
    std::vector<std::string> commands;
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class Tq73ctlOutput : public Tq73ctl, public testing::WithParamInterface<OutputCase> {};

// Output that cannot be written is a failure with its own status, never 0 nor a signal's, once the work is done.
TEST_P(Tq73ctlOutput, ThatCannotBeWrittenEndsWithItsOwnStatus) {
    const OutputCase& c = GetParam();
    EXPECT_EQ(RunWithOutputs(c.args, c.out, c.stderrPipeClosed), 12);
    EXPECT_EQ(CommandsReceived(device.transcript()), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Streams, Tq73ctlOutput,
                         testing::Values(OutputCase{"GetJsonToAFullDisk", {"get", "--json"}, "/dev/full", false, kLoad},
                                         OutputCase{"ListToAFullDisk", {"list"}, "/dev/full", false, {}},
                                         OutputCase{"SetToAFullDisk",
                                                    {"set", "a.rate=19200"},
                                                    "/dev/full",
                                                    false,
                                                    tq73ctl_cases::Then(kLoad, {"SBRTA,19200,8,N,1,N", "GBRTA"})},
                                         OutputCase{
                                             "TraceIntoABrokenPipe", {"get", "--trace"}, "/dev/null", true, kLoad}),
                         CaseName());

struct StopCase {
    const char* name;
    int signal;
    // Ignored by the parent, as nohup does, so that tq73ctl starts with it ignored.
    bool ignoredAtStart;
    // 128 + the signal when it ends tq73ctl; else the status of the exchange that times out.
    int status;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class Tq73ctlStopped : public testing::TestWithParam<StopCase> {};

// A signal in the middle of an exchange (the device says nothing) ends tq73ctl by that signal, or is no stop
// signal to it, and either way the port is put back: its terminal settings as they were found (cooked here, as
// umockdev does not leave them), no lock and no exclusive flag left behind.
TEST_P(Tq73ctlStopped, PutsThePortBackWhateverTheSignal) {
    const StopCase& c = GetParam();
    const PtyPair pty;
    termios cooked{};
    ASSERT_EQ(tcgetattr(pty.Master(), &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= ICRNL;
    ASSERT_EQ(tcsetattr(pty.Master(), TCSANOW, &cooked), 0);
    struct sigaction previous = {};
    struct sigaction ignore = {};
    ignore.sa_handler = c.ignoredAtStart ? SIG_IGN : SIG_DFL;
    ASSERT_EQ(sigaction(c.signal, &ignore, &previous), 0);
    ChildProgram program(TQ73CTL_PATH, {"get", "-p", "/dev/" + pty.Port()});
    sigaction(c.signal, &previous, nullptr);
    std::string wire;
    for (int i = 0; i < 40 && wire.find("GINF\r") == std::string::npos; ++i) {
        wire += pty.ReadFromHost(100);
    }
    ASSERT_EQ(wire, "GINF\r");
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(), c.status) << program.ErrorOutput();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.Master(), &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), ICANON | ECHO);
    EXPECT_EQ(after.c_iflag & ICRNL, static_cast<tcflag_t>(ICRNL));
    const int fd = open(("/dev/" + pty.Port()).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the port is still locked";
    int exclusive = -1;
    ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the port is still exclusive";
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Tq73ctlStopped,
    testing::Values(StopCase{"Sigint", SIGINT, false, 128 + SIGINT}, StopCase{"Sigterm", SIGTERM, false, 128 + SIGTERM},
                    StopCase{"Sighup", SIGHUP, false, 128 + SIGHUP}, StopCase{"Sigquit", SIGQUIT, false, 128 + SIGQUIT},
                    // No stop signals: a write they would stop fails instead.
                    StopCase{"Sigpipe", SIGPIPE, false, 6}, StopCase{"Sigxfsz", SIGXFSZ, false, 6},
                    StopCase{"SighupUnderNohup", SIGHUP, true, 6}, StopCase{"SigintInABackgroundJob", SIGINT, true, 6}),
    CaseName());

// What the help says is checked in process (command_line_test.cpp) and against the manuals by the build; here,
// that the program shows it where asked and nothing else.
TEST(Tq73ctlHelp, IsTheProgramsOrOneCommands) {
    const Outcome all = RunTq73ctl({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_THAT(all.out, HasSubstr("Usage: tq73ctl list"));
    EXPECT_THAT(all.out, HasSubstr("\n  11 "));
    const Outcome one = RunTq73ctl({"apply", "-h"});
    EXPECT_EQ(one.status, 0);
    EXPECT_THAT(one.out, testing::StartsWith("Usage: tq73ctl apply "));
    EXPECT_THAT(one.out, testing::Not(HasSubstr("tq73ctl list")));
    EXPECT_EQ(all.err + one.err, "");
}

} // namespace
