// The real TQ-73set.exe under Wine, worked from this program by control id, with simulated TQ-73s behind COM
// ports (tests/wine/serve-simulators) that its port list finds as devices in Wine's registry.
#include "app/control_ids.h"
#include "app/panel_ids.h"
#include "app/window_texts.h"
#include "tests/e2e/refusal_cases.h"
#include "tests/e2e/win32/window_driver.h"
#include "tests/link/simulator_port.h"
#include "tests/ports/registered_devices_win.h"
#include "tests/support/case_name.h"
#include "tests/support/exchanges.h"
#include "tests/support/load_failure_cases.h"
#include "tests/wine/simulator_wire_win.h"
#include "tests/wine/windows_win.h"
#include "text/messages.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Boxes = std::vector<MessageBoxSeen>;

// A box of the program as delivered: captioned with its name.
MessageBoxSeen Box(std::string_view text) {
    // Caption and text, compared with the boxes that Click and PressKey return.
    return {L"TQ-73set", Wide(text)};
}

const std::wstring kProgram = Wide(WinePath(TQ73_SET_EXE));

// Every item that EnableControls switches: both panels' and the Set button.
std::vector<int> SwitchedItems() {
    // Port A's items first, then port B's, then the Set button.
    std::vector<int> ids = AllIds(kPanelIds[0]);
    const std::vector<int> portB = AllIds(kPanelIds[1]);
    ids.insert(ids.end(), portB.begin(), portB.end());
    ids.push_back(IDC_SET);
    return ids;
}

// The window over one simulator, which Wine's registry lists as "TQ-73 USB Serial Device (COMn)".
class WindowEndToEnd : public testing::Test {
protected:
    void Open(std::string_view simulatorName, bool arrange = true) {
        // Replaces any simulator from an earlier Open, and with it the port the device list refers
        // to.
        simulator.emplace(simulatorName);
        port = simulator->Port();
        ASSERT_FALSE(port.empty());
        // This label is what the port list's selected item is compared with.
        label = L"TQ-73 USB Serial Device (" + Wide(port) + L")";
        // Registered before the window starts, so the program's first port scan already finds the
        // device.
        devices = std::make_unique<RegisteredDevices>(L"VID_7173&PID_0073");
        devices->Add({{L"USB Serial Device", label.c_str()}});
        // The simulators opened with `arrange` false are those for the CrLf, late-reply and
        // load-failure cases.
        if (arrange) {
            ArrangeSimulator(port);
        }
        window = std::make_unique<WindowDriver>(kProgram);
        ASSERT_NE(window->Window(), nullptr) << "TQ-73set.exe showed no window";
    }

    void Connect() {
        // The first recorder takes the connect's load traffic. The one made after the click
        // replaces it, so later Commands() checks see only what is sent after the load.
        received.emplace(port);
        ASSERT_EQ(window->Click(IDC_CONNECT), Boxes{});
        // A box-free click is not enough on its own: the button caption must also have switched,
        // proving the connection was made.
        ASSERT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionDisconnect));
        received.emplace(port);
    }

    // PanelsEnabled and PanelsDisabled are not opposites: when only some items are enabled, both
    // return false.
    bool PanelsEnabled() const {
        for (const int id : SwitchedItems()) {
            if (!window->Enabled(id)) {
                return false;
            }
        }
        return true;
    }

    bool PanelsDisabled() const {
        for (const int id : SwitchedItems()) {
            if (window->Enabled(id)) {
                return false;
            }
        }
        return true;
    }

    void ExpectDisconnected() const {
        EXPECT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionConnect));
        EXPECT_TRUE(PanelsDisabled());
        // An empty firmware field shows that no device data remains on screen.
        EXPECT_EQ(window->Text(IDC_FIRMWARE), L"");
    }

    std::optional<SimulatorPort> simulator;
    std::string port;
    std::wstring label;
    std::unique_ptr<RegisteredDevices> devices;
    std::unique_ptr<WindowDriver> window;
    std::optional<ReceivedSince> received;
};

TEST_F(WindowEndToEnd, OpensIdleWithTheTq73ListedAndSelected) {
    Open("Window");
    // CB_GETCURSEL returns -1 when nothing is selected, which ListItem could not use as an index.
    ASSERT_GE(window->Selection(IDC_PORT_LIST), 0);
    EXPECT_EQ(window->ListItem(IDC_PORT_LIST, window->Selection(IDC_PORT_LIST)), label);
    EXPECT_EQ(window->Text(IDC_VERSION), L"Version 1.00");
    EXPECT_EQ(window->Count(IDC_RATE_A), 16);
    EXPECT_EQ(window->Count(IDC_RATE_B), 16);
    ExpectDisconnected();
    for (const int id : {IDC_PORT_LIST, IDC_CONNECT, IDC_FIRMWARE, IDC_VERSION}) {
        EXPECT_TRUE(window->Enabled(id)) << id;
    }
}

TEST_F(WindowEndToEnd, ConnectLoadsBothPortsIntoEveryItem) {
    Open("Window");
    // Made before the click, so it records the load that connecting performs.
    const ReceivedSince wire(port);
    EXPECT_EQ(window->Click(IDC_CONNECT), Boxes{});
    EXPECT_EQ(wire.Commands(), kLoad);
    EXPECT_EQ(window->Text(IDC_FIRMWARE), L"Firmware Version 1.23");
    EXPECT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionDisconnect));
    EXPECT_TRUE(PanelsEnabled());

    EXPECT_EQ(window->Text(IDC_RATE_A), L"9600");
    EXPECT_EQ(window->Text(IDC_RATE_INFO_A), L"bps (0.00 %)");
    // Port A's loaded settings are 8 data bits, no parity, 1 stop bit and no flow control. Port
    // B's are 7, even, 2 and RTS/CTS.
    const std::vector<std::pair<int, bool>> buttonsA = {
        {IDC_DATA_8_A, true},        {IDC_DATA_7_A, false},       {IDC_PARITY_NONE_A, true}, {IDC_PARITY_ODD_A, false},
        {IDC_PARITY_EVEN_A, false},  {IDC_STOP_1_A, true},        {IDC_STOP_2_A, false},     {IDC_FLOW_NONE_A, true},
        {IDC_FLOW_RTS_CTS_A, false}, {IDC_FLOW_XON_XOFF_A, false}};
    const std::vector<std::pair<int, bool>> buttonsB = {
        {IDC_DATA_8_B, false},      {IDC_DATA_7_B, true},        {IDC_PARITY_NONE_B, false}, {IDC_PARITY_ODD_B, false},
        {IDC_PARITY_EVEN_B, true},  {IDC_STOP_1_B, false},       {IDC_STOP_2_B, true},       {IDC_FLOW_NONE_B, false},
        {IDC_FLOW_RTS_CTS_B, true}, {IDC_FLOW_XON_XOFF_B, false}};
    for (const auto& [id, checked] : buttonsA) {
        EXPECT_EQ(window->Checked(id), checked) << id;
    }
    for (const auto& [id, checked] : buttonsB) {
        EXPECT_EQ(window->Checked(id), checked) << id;
    }
    EXPECT_EQ(window->Text(IDC_XON_A), L"11");
    EXPECT_EQ(window->Text(IDC_XOFF_A), L"13");
    EXPECT_EQ(window->Text(IDC_RATE_B), L"38400");
    EXPECT_EQ(window->Text(IDC_RATE_INFO_B), L"bps (0.00 %)");
    EXPECT_EQ(window->Text(IDC_XON_B), L"01");
    EXPECT_EQ(window->Text(IDC_XOFF_B), L"7F");

    // A second click on the same button disconnects.
    EXPECT_EQ(window->Click(IDC_CONNECT), Boxes{}) << "disconnect";
    ExpectDisconnected();
    EXPECT_EQ(window->Text(IDC_RATE_INFO_A), L"bps") << "nothing of the device stays on show";
    EXPECT_EQ(window->Text(IDC_RATE_INFO_B), L"bps");
    EXPECT_EQ(window->Text(IDC_RATE_A), L"9600") << "the panels keep their values";
}

TEST_F(WindowEndToEnd, SetWritesBothPortsAndShowsTheDevicesFigures) {
    Open("Window");
    Connect();
    window->Type(IDC_RATE_A, L"38400");
    EXPECT_EQ(window->Text(IDC_RATE_INFO_A), L"bps") << "typing a rate resets its figure";
    // Port A becomes 7 data bits, even parity, 2 stop bits and RTS/CTS; port B switches only its
    // flow control to XON/XOFF.
    for (const int id : {IDC_DATA_7_A, IDC_PARITY_EVEN_A, IDC_STOP_2_A, IDC_FLOW_RTS_CTS_A, IDC_FLOW_XON_XOFF_B}) {
        EXPECT_EQ(window->Click(id), Boxes{});
    }
    window->Type(IDC_XON_A, L"a");
    window->Type(IDC_XOFF_A, L"1f");
    window->Type(IDC_RATE_B, L"115200");

    EXPECT_EQ(window->Click(IDC_SET), Boxes{Box(msg::kSettingsApplied)});
    // The typed "a" goes out as "0A" and "1f" as "1F". Port B's 7,E,2 comes from the load, and H
    // and S follow from A's RTS/CTS and B's XON/XOFF.
    EXPECT_EQ(received->Commands(),
              (Strings{"SBRTA,38400,7,E,2,H", "SBRTB,115200,7,E,2,S", "SXCHA,0A,1F", "SXCHB,01,7F"}));
    EXPECT_EQ(window->Text(IDC_RATE_INFO_A), L"bps (0.00 %)");
    EXPECT_EQ(window->Text(IDC_RATE_INFO_B), L"bps (0.00 %)");
    EXPECT_EQ(window->Text(IDC_XON_A), L"a") << "the field keeps what the user typed";
}

class Refused : public WindowEndToEnd, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, ShowsItsMessageAndSendsNothing) {
    Open("Window");
    Connect();
    // Each case can mix typing, whole-text setting and clicks before Set.
    for (const PanelEdit& edit : GetParam().edits) {
        switch (edit.way) {
        case PanelEdit::Way::Type:
            window->Type(edit.id, Wide(edit.text));
            break;
        case PanelEdit::Way::Set:
            window->SetText(edit.id, Wide(edit.text));
            break;
        case PanelEdit::Way::Click:
            EXPECT_EQ(window->Click(edit.id), Boxes{});
            break;
        }
    }
    EXPECT_EQ(window->Click(IDC_SET), Boxes{Box(GetParam().message)});
    // The refused Set sends nothing, so the list is empty after the load.
    EXPECT_EQ(received->Commands(), Strings{});
    EXPECT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionDisconnect)) << "a refusal keeps the connection";
}

INSTANTIATE_TEST_SUITE_P(Checks, Refused, testing::ValuesIn(kRefusalCases), CaseName());

// The load failures that a simulator of simulators.cmake makes, which serves them here.
std::vector<LoadFailureCase> ServedLoadFailures() {
    std::vector<LoadFailureCase> served;
    for (const LoadFailureCase& c : kLoadFailureCases) {
        // An empty name means that no simulator serves these options, and the case is left out.
        if (!SimulatorWithOptions(OptionWords(c.options)).empty()) {
            served.push_back(c);
        }
    }
    return served;
}

class FailedLoad : public WindowEndToEnd, public testing::WithParamInterface<LoadFailureCase> {};

TEST_P(FailedLoad, IsReportedOnceAndEndsDisconnected) {
    const LoadFailureCase& c = GetParam();
    // The simulator is not arranged, so it serves its failure as built.
    Open(SimulatorWithOptions(OptionWords(c.options)), false);
    const ReceivedSince wire(port);
    EXPECT_EQ(window->Click(IDC_CONNECT), Boxes{Box(c.report.text)});
    // Only the load commands sent before the failure appear, the first c.sent of them.
    EXPECT_EQ(wire.Commands(), First(kLoad, c.sent));
    ExpectDisconnected();
    // handedOn counts the load steps that reached the panels. With 2, port A shows "9600" while
    // port B's rate stays empty.
    EXPECT_EQ(window->Text(IDC_RATE_A), c.handedOn >= 1 ? L"9600" : L"") << "port A's rate stays once it came";
    EXPECT_EQ(window->Text(IDC_RATE_B).empty(), c.handedOn < 3);
}

INSTANTIATE_TEST_SUITE_P(Devices, FailedLoad, testing::ValuesIn(ServedLoadFailures()), CaseName());

TEST_F(WindowEndToEnd, ADeviceEndingItsLinesWithCrLfConnects) {
    Open("CrLf", false);
    EXPECT_EQ(window->Click(IDC_CONNECT), Boxes{});
    EXPECT_EQ(window->Text(IDC_FIRMWARE), L"Firmware Version 1.23");
    EXPECT_TRUE(PanelsEnabled());
}

// Read by the next Set, a reply that came after its time-out would answer that Set's first command, and the
// device's refusal of the last command would pass for success.
TEST_F(WindowEndToEnd, AReplyThatCameTooLateDoesNotAnswerTheNextSet) {
    Open("WindowLate", false);
    Connect();
    EXPECT_EQ(window->Click(IDC_SET), Boxes{Box(msg::kNothingReceived)});
    // The sleep gives the delayed answer to the first Set time to arrive completely before the
    // second Set starts.
    Sleep(900); // the late reply has arrived whole by now
    EXPECT_EQ(window->Click(IDC_SET), Boxes{Box(ExchangeFailed(3))});
    // The first Set sent only its first command before timing out; the other four commands are the
    // second Set's.
    EXPECT_EQ(received->Commands(), (Strings{"SBRTA,9600,8,N,1,N", "SBRTA,9600,8,N,1,N", "SBRTB,9600,8,N,1,N",
                                             "SXCHA,11,13", "SXCHB,11,13"}));
}

TEST_F(WindowEndToEnd, RemovalWhileConnectedDisconnectsAndDropsThePort) {
    Open("Window");
    Connect();
    const int listed = window->Count(IDC_PORT_LIST);
    // Unregisters the device before the removal broadcast, so the program's rescan no longer finds
    // the port.
    devices.reset();
    window->DeviceChange(DBT_DEVICEREMOVECOMPLETE, Wide(port));
    ExpectDisconnected();
    EXPECT_EQ(window->Count(IDC_PORT_LIST), listed - 1);
    // Disconnecting because of the removal sends nothing to the device.
    EXPECT_EQ(received->Commands(), Strings{});

    // Registered again before the arrival broadcast, so the rescan finds the port once more.
    devices = std::make_unique<RegisteredDevices>(L"VID_7173&PID_0073");
    devices->Add({{L"USB Serial Device", label.c_str()}});
    window->DeviceChange(DBT_DEVICEARRIVAL, Wide(port));
    EXPECT_EQ(window->Count(IDC_PORT_LIST), listed);
    EXPECT_EQ(window->Click(IDC_CONNECT), Boxes{}) << "connects again";
}

// Only an arrival and a removal carry a device's header; the other events' lParam is no pointer to one. A window
// that read it anyway would fault; Wine passes over a fault in a window procedure ("ignoring exception") where
// Windows may end the program, so what shows it here is the answer: 0 instead of the TRUE every change gets.
TEST_F(WindowEndToEnd, DeviceEventsWithoutAHeaderLeaveTheWindowAsItWas) {
    Open("Window");
    Connect();
    const int listed = window->Count(IDC_PORT_LIST);
    for (const WPARAM event : {DBT_DEVNODES_CHANGED, DBT_CONFIGCHANGED, DBT_CONFIGCHANGECANCELED}) {
        // An lParam of 1 cannot be read as a header, so any reading of it would show in the
        // answer.
        EXPECT_EQ(window->DeviceChange(event, 1), std::optional<DWORD_PTR>(TRUE)) << "event " << event;
    }
    DWORD status = 0;
    // Polls without waiting; the window must still be running after the three events.
    ASSERT_FALSE(window->Ended(0, status)) << "TQ-73set.exe ended with status " << status;
    EXPECT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionDisconnect));
    EXPECT_EQ(window->Count(IDC_PORT_LIST), listed);
    EXPECT_EQ(received->Commands(), Strings{});
}

TEST_F(WindowEndToEnd, EnterPressesNoButtonWhereverTheFocusIs) {
    Open("Window");
    Connect();
    // Covers the buttons, the port list, a rate combo, an XON field and a radio button.
    for (const int id : {IDC_CONNECT, IDC_SET, IDC_PORT_LIST, IDC_RATE_A, IDC_XON_B, IDC_FLOW_NONE_A}) {
        // Each press waits 700 ms for a box that never comes and must leave the connection as it
        // is.
        EXPECT_EQ(window->PressKey(id, VK_RETURN), Boxes{}) << id;
        EXPECT_EQ(window->Text(IDC_CONNECT), Wide(msg::kCaptionDisconnect)) << id;
    }
    EXPECT_EQ(received->Commands(), Strings{});
}

TEST_F(WindowEndToEnd, EnterInAnOpenListLeavesItOpenAndItsValue) {
    Open("Window");
    Connect();
    window->ShowList(IDC_RATE_B, true);
    // Moving down in the open list changes the combo's text to the highlighted rate.
    window->PressKey(IDC_RATE_B, VK_DOWN);
    const std::wstring highlighted = window->Text(IDC_RATE_B);
    EXPECT_EQ(window->PressKey(IDC_RATE_B, VK_RETURN), Boxes{});
    EXPECT_TRUE(window->ListOpen(IDC_RATE_B));
    EXPECT_EQ(window->Text(IDC_RATE_B), highlighted);
    // Closes the list again, so the program ends without it open.
    window->ShowList(IDC_RATE_B, false);
    EXPECT_EQ(received->Commands(), Strings{});
}

// F1 shows the help file named after the program file, from the program's folder: a folder of the case's own
// holds a copy of the program and the help files the case puts beside it.
struct HelpCase {
    // Used both in the folder name and as the test's name.
    const char* name;
    const wchar_t* program;
    std::vector<const wchar_t*> manuals; // copies of the build's TQ-73set.chm
    // Whether F1 should open a help window rather than a box saying it cannot.
    bool opensHelp;
};

class HelpEndToEnd : public testing::TestWithParam<HelpCase> {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // One folder per case under the temp path. An existing folder is reused when it is left
        // over from an earlier run.
        m_folder = std::wstring(temp) + L"tq73set-help-" + Wide(GetParam().name) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        Copy(kProgram, GetParam().program);
        for (const wchar_t* manual : GetParam().manuals) {
            Copy(kManual, manual);
        }
    }

    void TearDown() override {
        for (const std::wstring& file : m_copies) {
            DeleteFileW(file.c_str());
        }
        // RemoveDirectoryW removes only an empty folder, so the copies are deleted first.
        RemoveDirectoryW(m_folder.c_str());
    }

    void Copy(const std::wstring& from, const wchar_t* name) {
        // Recorded before copying, so TearDown deletes whatever was made.
        m_copies.push_back(m_folder + name);
        ASSERT_TRUE(CopyFileW(from.c_str(), m_copies.back().c_str(), FALSE));
    }

    const std::wstring kManual = Wide(WinePath(TQ73_SET_CHM));
    std::wstring m_folder;
    std::vector<std::wstring> m_copies;
};

TEST_P(HelpEndToEnd, F1OpensTheProgramsOwnHelpFileOrSaysItCannot) {
    const std::wstring program = GetParam().program;
    WindowDriver window(m_folder + program);
    ASSERT_NE(window.Window(), nullptr) << "the program showed no window";
    if (!GetParam().opensHelp) {
        // The box's caption is the program's file name without its extension: "Renamed Tool.exe"
        // gives "Renamed Tool".
        const std::wstring name = program.substr(0, program.rfind(L'.'));
        EXPECT_EQ(window.PressKey(IDC_CONNECT, VK_F1, 1), (Boxes{{name, Wide(msg::kHelpFailed)}}));
        // A zero wait checks just once that no help window exists.
        EXPECT_EQ(window.WaitForWindows(L"HH Parent", 0), std::vector<HWND>{});
        return;
    }
    EXPECT_EQ(window.PressKey(IDC_CONNECT, VK_F1), Boxes{});
    // Wine has no HTML engine here, so the window's page stays blank: its frame is what there is to see.
    const std::vector<HWND> help = window.WaitForWindows(L"HH Parent", 10000);
    ASSERT_EQ(help.size(), 1u) << "no HTML Help window";
    EXPECT_EQ(TextOf(help[0]), L"TQ-73set Help");
    // The help window must be owned by the program's window, not left standing alone.
    EXPECT_EQ(GetWindow(help[0], GW_OWNER), window.Window());
    // F1 leaves the window unconnected: the button still reads Connect.
    EXPECT_EQ(window.Text(IDC_CONNECT), Wide(msg::kCaptionConnect));

    // Ending with help open closes it first, and the program ends normally.
    PostMessageW(window.Window(), WM_CLOSE, 0, 0);
    // Starts at 1, so only a real exit status of 0 can pass.
    DWORD status = 1;
    ASSERT_TRUE(window.Ended(10000, status));
    EXPECT_EQ(status, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HelpFiles, HelpEndToEnd,
    testing::Values(HelpCase{"ItsManual", L"TQ-73set.exe", {L"TQ-73set.chm"}, true},
                    HelpCase{"NoManual", L"TQ-73set.exe", {}, false},
                    // A renamed copy looks for the help file of its own name.
                    HelpCase{"RenamedWithTheOriginalsManual", L"Renamed Tool.exe", {L"TQ-73set.chm"}, false},
                    HelpCase{"RenamedWithItsOwnManual", L"Renamed Tool.exe", {L"Renamed Tool.chm"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowEndToEnd, ARenamedProgramNamesItsBoxesAfterItsFileAndKeepsItsCaption) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring renamed = std::wstring(folder) + L"Renamed Tool.exe";
    ASSERT_TRUE(CopyFileW(kProgram.c_str(), renamed.c_str(), FALSE));
    {
        // Scoped so that the destructor has ended the program before its file is deleted, since a
        // running program's file cannot be deleted.
        WindowDriver copy(renamed);
        ASSERT_NE(copy.Window(), nullptr);
        // The caption follows the file name even though the help file being looked for is missing.
        EXPECT_EQ(copy.PressKey(IDC_CONNECT, VK_F1, 1), (Boxes{{L"Renamed Tool", Wide(msg::kHelpFailed)}}));
    }
    DeleteFileW(renamed.c_str());
}

TEST_F(WindowEndToEnd, TheCloseBoxEndsTheProgram) {
    Open("Window");
    Connect();
    PostMessageW(window->Window(), WM_CLOSE, 0, 0);
    // Starts at 1, so a passing check needs the exit status that Ended wrote.
    DWORD status = 1;
    ASSERT_TRUE(window->Ended(10000, status));
    EXPECT_EQ(status, 0u);
}

} // namespace
