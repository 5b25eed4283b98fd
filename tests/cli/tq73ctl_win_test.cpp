// The real tq73ctl.exe under Wine, with its output in pipes, against the simulators behind COM ports: the cases
// of tq73ctl_cases.h, as on Linux, and what only Windows has.
#include "link/device_link.h"
#include "tests/cli/tq73ctl_cases.h"
#include "tests/link/simulator_port.h"
#include "tests/ports/registered_devices_win.h"
#include "tests/support/case_name.h"
#include "tests/support/json_outputs.h"
#include "tests/support/recording_reporter.h"
#include "tests/wine/simulator_wire_win.h"
#include "tests/wine/windows_win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// GoogleTest's matchers are not in the Windows build.
#define EXPECT_HOLDS(text, part)                                                                                       \
    EXPECT_NE((text).find(part), std::string::npos) << "missing: " << (part) << "\nin: " << (text)

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Everything until the writer closes its end.
void ReadAll(HANDLE pipe, std::string& text) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
}

// Runs tq73ctl.exe with its standard output and error in pipes, as a script would. What it prints as JSON is
// kept for the check against the schemas.
Outcome RunTq73ctl(const std::vector<std::string>& args) {
    const JsonOutputs kept(WinePath(TQ73_JSON_OUTPUTS), args);
    std::wstring line = L"\"" + Wide(WinePath(TQ73CTL_PATH)) + L"\"";
    for (const std::string& arg : args) {
        line += L" \"" + Wide(arg) + L"\"";
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    Outcome outcome;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&errRead, &errWrite, &inherit, 0)) {
        ADD_FAILURE() << "no pipes: " << GetLastError();
        return outcome;
    }
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        std::thread errors([&] { ReadAll(errRead, outcome.err); });
        ReadAll(outRead, outcome.out);
        errors.join();
        if (WaitForSingleObject(process.hProcess, 20'000) == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(process.hProcess, &status);
            outcome.status = static_cast<int>(status);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "tq73ctl.exe did not start: " << GetLastError();
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    kept.Keep(outcome.out);
    return outcome;
}

// Windows text: every line ends with CR LF. The text with its line ends as the cases write them (LF), after
// checking that no LF comes alone.
std::string LinesOf(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "an LF without its CR at " << i << " of: " << text;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        lines += text[i];
    }
    return lines;
}

// The system's description of a code, as the user's Windows gives it.
std::string SystemDescription(DWORD code) {
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, 512, nullptr);
    std::wstring description(text, length);
    description.erase(description.find_last_not_of(L"\r\n ") + 1);
    const int size = WideCharToMultiByte(CP_UTF8, 0, description.data(), static_cast<int>(description.size()), nullptr,
                                         0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, description.data(), static_cast<int>(description.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

class Commands : public testing::TestWithParam<Tq73ctlCase> {};

TEST_P(Commands, EndWithTheirStatusOutputAndWire) {
    const Tq73ctlCase& c = GetParam();
    const SimulatorPort simulator(c.simulator);
    ASSERT_FALSE(simulator.Port().empty());
    const std::string port = simulator.Port();
    RegisteredDevices devices(L"VID_7173&PID_0073");
    const std::wstring label = L"TQ-73 USB Serial Device (" + Wide(port) + L")";
    devices.Add({{L"USB Serial Device", label.c_str()}});
    if (c.simulator != std::string_view("Silent")) {
        ArrangeSimulator(port);
    }
    const ReceivedSince received(port);
    SystemNames names = {port, "\\\\.\\" + port, "COM99", SystemDescription(ERROR_FILE_NOT_FOUND)};
    char folder[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    names.file = std::string(folder) + "tq73ctl-" + c.name + ".json";
    names.receipt = names.file + ".receipt";
    std::ofstream(names.file, std::ios::binary) << c.file;
    std::remove(names.receipt.c_str());
    if (!c.first.empty()) {
        const Outcome first = RunTq73ctl(Filled(c.first, names));
        ASSERT_EQ(first.status, 0) << first.err;
    }

    const Outcome run = RunTq73ctl(Filled(c.args, names));
    std::remove(names.file.c_str());
    std::remove(names.receipt.c_str());
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string out = LinesOf(run.out);
    const std::string err = LinesOf(run.err);
    for (const std::string& text : Filled(c.out, names)) {
        EXPECT_HOLDS(out, text);
    }
    for (const std::string& text : Filled(c.err, names)) {
        EXPECT_HOLDS(err, text);
    }
    EXPECT_EQ(received.Commands(), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, testing::ValuesIn(kTq73ctlCases), CaseName());

// Windows names a port by its COM number in any case, or by its device path; a Linux path names none.
TEST(Tq73ctlPortNames, PickThePortOrAreRefusedBeforeAnythingIsOpened) {
    const SimulatorPort simulator("Tq73ctl");
    const std::string number = simulator.Port().substr(3);
    for (const std::string& name : {"com" + number, "\\\\.\\Com" + number}) {
        const Outcome run = RunTq73ctl({"get", "-p", name});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_HOLDS(run.out, "port      COM" + number + "\r\n") << name;
    }
    const Outcome refused = RunTq73ctl({"get", "-p", "/dev/ttyS0"});
    EXPECT_EQ(refused.status, 5);
    EXPECT_HOLDS(refused.err, "'/dev/ttyS0' is no COM port: name it as COM5 or \\\\.\\COM5\r\n");
}

// watch lists the ports again while it runs: a TQ-73 that Windows lists after it started (a device written into
// the registry, as a plugged-in device is) is set, read back, and ends the run with --count 1.
TEST(Tq73ctlWatch, SetsATq73ThatArrivesWhileItRuns) {
    const SimulatorPort simulator("Tq73ctl");
    const std::string port = simulator.Port();
    ArrangeSimulator(port);
    const ReceivedSince received(port);
    char folder[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    const std::string file = std::string(folder) + "tq73ctl-watch.json";
    std::ofstream(file, std::ios::binary) << R"({"format": "tq73ctl", "version": 1, "a": {"rate": "19200"}})";
    RegisteredDevices devices(L"VID_7173&PID_0073");
    Outcome run;
    std::thread watch([&] { run = RunTq73ctl({"watch", "--count", "1", file}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::wstring label = L"TQ-73 USB Serial Device (" + Wide(port) + L")";
    devices.Add({{L"USB Serial Device", label.c_str()}});
    watch.join();
    std::remove(file.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LinesOf(run.out).rfind(port + "  ", 0), 0U) << "the line of the device begins with its port: " << run.out;
    EXPECT_HOLDS(LinesOf(run.out), "  set, verified  ");
    EXPECT_HOLDS(LinesOf(run.out), "watch ended: 1 set, 0 already matched, 0 failed\n");
    const std::vector<std::string> expected = {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB", "SBRTA,19200,8,N,1,N",
                                               "GBRTA"};
    EXPECT_EQ(received.Commands(), expected);
}

} // namespace
