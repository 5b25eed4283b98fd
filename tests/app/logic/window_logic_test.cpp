// The window's logic without a toolkit: CTQ73setDlg over a recording host, the simulated TQ-73 on a real
// pseudo-terminal behind the port it lists.

#include "app/CTQ73setDlg.h"
#include "app/control_ids.h"
#include "app/panel_ids.h"
#include "app/window_texts.h"
#include "ports/device_change.h"
#include "sim/device.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "tests/app/logic/recording_host.h"
#include "text/messages.h"

#include "tests/support/case_name.h"
#include "tests/support/commands_received.h"
#include "tests/support/exchanges.h"
#include "tests/support/load_failure_cases.h"
#include "tests/support/simulator_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// The four commands Set sends, in this order, for the values a connect loads when nothing is
// edited: port A keeps the device's own, port B keeps those SetUp gives it. A Set case's sent
// field counts how many of them go out.
const Strings kApply = {"SBRTA,9600,8,N,1,N", "SBRTB,38400,7,E,2,H", "SXCHA,11,13", "SXCHB,01,7F"};

class WindowLogic : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen());
        // Port B differs from port A, so that a mix-up of the panels shows.
        device.Receive("SBRTB,38400,7,E,2,H\rSXCHB,01,7F\r");
        // Drops the two commands just received, so Commands() holds only what the window sends.
        device.ClearTranscript();
        // Runs after the device is set up, since opening the window fills the port list from
        // Enumerate.
        window.OnInitDialog();
    }

    // "/dev/pts/3" gives "pts/3", the port name the table lists.
    std::string Port() const { return pty.slavePath().substr(std::string("/dev/").size()); }

    // The TQ-73 on the pseudo-terminal while it is plugged in, and the other ports of the system.
    bool Enumerate(PortTable& table) const {
        table.Clear();
        // This listing alone decides what the window finds, so changing plugged or otherPorts
        // takes effect at the next refresh.
        if (plugged) {
            table.Add({"TQ-73 USB Serial Device (" + Port() + ")", Port()});
        }
        for (const std::string& port : otherPorts) {
            table.Add({"Communications Port (" + port + ")", port});
        }
        return true;
    }

    void Unplug() {
        // Cleared before the removal event, so the refresh that follows no longer finds the port.
        plugged = false;
        window.OnDeviceChange(kDbtDeviceRemoveComplete, kDbtDevTypPort);
    }

    void Connect() {
        window.OnBnClickedConnect();
        ASSERT_EQ(host[IDC_CONNECT].text, msg::kCaptionDisconnect);
        // Drops the load's commands and any boxes, so a test sees only what follows the connect.
        device.ClearTranscript();
        host.boxes.clear();
    }

    Strings Commands() const { return CommandsReceived(device.transcript()); }

    // Every control of both panels and Set enabled, or all of them disabled; nothing in between.
    std::optional<bool> PanelsEnabled() const {
        std::vector<int> ids{IDC_SET};
        for (const PanelIds& panel : kPanelIds) {
            const std::vector<int> panelIds = AllIds(panel);
            ids.insert(ids.end(), panelIds.begin(), panelIds.end());
        }
        std::size_t enabled = 0;
        for (const int id : ids) {
            enabled += host[id].enabled ? 1 : 0;
        }
        // For example, 3 of 10 enabled gives nullopt, none gives false and all 10 give true.
        if (enabled != 0 && enabled != ids.size()) {
            return std::nullopt;
        }
        return enabled != 0;
    }

    void ExpectDisconnected() {
        EXPECT_EQ(host[IDC_CONNECT].text, msg::kCaptionConnect);
        EXPECT_EQ(PanelsEnabled(), false);
        EXPECT_EQ(host[IDC_FIRMWARE].text, "");
        EXPECT_FALSE(window.IsConnected());
    }

    // After a connection: nothing of the device that is gone stays on show.
    void ExpectNoFigures() {
        // A connection adds a figure after "bps", as "bps (0.00 %)"; bare "bps" means it was
        // cleared.
        EXPECT_EQ(host[IDC_RATE_INFO_A].text, "bps");
        EXPECT_EQ(host[IDC_RATE_INFO_B].text, "bps");
    }

    // Declaration order matters: server needs pty's master, and window is built last, after the
    // host it writes to and after plugged and otherPorts, which its enumerator reads.
    tq73sim::Device device;
    tq73sim::PseudoTerminal pty;
    tq73sim::Server server{device, pty.masterFd()};
    RecordingHost host;
    bool plugged = true;
    Strings otherPorts;
    CTQ73setDlg window{host, [this](PortTable& table) { return Enumerate(table); }};
};

TEST_F(WindowLogic, OpensWithItsListsFilledAndThePanelsOff) {
    EXPECT_EQ(host[IDC_VERSION].text, "Version 1.00");
    EXPECT_EQ(host[IDC_PORT_LIST].strings, Strings{"TQ-73 USB Serial Device (" + Port() + ")"});
    EXPECT_EQ(host[IDC_PORT_LIST].selection, 0);
    for (const PanelIds& panel : kPanelIds) {
        // 16 preset rates with 9600 at index 6. A rate has no selection and no text until a
        // connect loads one, and each flow character field takes two characters.
        EXPECT_EQ(host[panel.rate].strings.size(), 16u);
        EXPECT_EQ(host[panel.rate].strings[6], "9600");
        EXPECT_EQ(host[panel.rate].selection, -1);
        EXPECT_EQ(host[panel.rate].text, "");
        EXPECT_EQ(host[panel.xon].limit, 2);
        EXPECT_EQ(host[panel.xoff].limit, 2);
    }
    EXPECT_EQ(PanelsEnabled(), false);
    EXPECT_EQ(host[IDC_CONNECT].text, msg::kCaptionConnect);
    EXPECT_EQ(host[IDC_FIRMWARE].text, "");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(WindowLogic, ConnectLoadsBothPortsThenDisconnectKeepsTheirValues) {
    window.OnBnClickedConnect();
    EXPECT_EQ(Commands(), kLoad);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host[IDC_CONNECT].text, msg::kCaptionDisconnect);
    EXPECT_EQ(PanelsEnabled(), true);
    EXPECT_EQ(host[IDC_FIRMWARE].text, "Firmware Version 1.23");
    EXPECT_EQ(host[IDC_RATE_A].text, "9600");
    EXPECT_EQ(host[IDC_RATE_B].text, "38400");
    EXPECT_TRUE(host[IDC_DATA_8_A].checked && host[IDC_DATA_7_B].checked);
    EXPECT_FALSE(host[IDC_DATA_7_A].checked || host[IDC_DATA_8_B].checked);
    EXPECT_TRUE(host[IDC_PARITY_NONE_A].checked && host[IDC_PARITY_EVEN_B].checked);
    EXPECT_TRUE(host[IDC_STOP_1_A].checked && host[IDC_STOP_2_B].checked);
    EXPECT_TRUE(host[IDC_FLOW_NONE_A].checked && host[IDC_FLOW_RTS_CTS_B].checked);
    EXPECT_EQ(host[IDC_XON_A].text + host[IDC_XOFF_A].text + host[IDC_XON_B].text + host[IDC_XOFF_B].text, "1113017F");
    EXPECT_EQ(host[IDC_RATE_INFO_B].text, "bps (0.00 %)");

    // A second click disconnects; the loaded values stay in the controls while the figures and the
    // firmware line clear.
    window.OnBnClickedConnect();
    ExpectDisconnected();
    ExpectNoFigures();
    EXPECT_EQ(host[IDC_RATE_B].text, "38400");
    EXPECT_TRUE(host[IDC_PARITY_EVEN_B].checked);
    EXPECT_EQ(host[IDC_XOFF_B].text, "7F");
}

class LoadFails : public WindowLogic, public testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFails, ShowsItsMessageAndEndsDisconnectedWithThePortClosed) {
    const LoadFailureCase& c = GetParam();
    // Sets the case's faults and identity on the device before the connect.
    ASSERT_NO_FATAL_FAILURE(Simulate(device, OptionWords(c.options)));
    window.OnBnClickedConnect();
    EXPECT_EQ(host.boxes, Strings{c.report.text});
    // Commands stop at the failing one: First keeps the first c.sent commands of kLoad.
    EXPECT_EQ(Commands(), First(kLoad, c.sent));
    ExpectDisconnected();
    // With handedOn 2 or more, port A's values reached the window before the failure, so its XOFF
    // "13" stays; otherwise the field stays empty.
    EXPECT_EQ(host[IDC_XOFF_A].text, c.handedOn >= 2 ? "13" : "") << "port A's values stay on show once they came";

    // With faults and identity cleared, the same pseudo-terminal is connected to again.
    device.SetFaults({});
    device.SetIdentity({});
    window.OnBnClickedConnect();
    EXPECT_EQ(host[IDC_CONNECT].text, msg::kCaptionDisconnect) << "the port was let go: it opens again at once";
}

INSTANTIATE_TEST_SUITE_P(EachWay, LoadFails, testing::ValuesIn(kLoadFailureCases), CaseName());

struct SetCase {
    const char* name;
    std::function<void(RecordingHost&)> edit;
    tq73sim::Faults faults;
    std::string box;
    std::size_t sent;
    friend void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }
};

class Set : public WindowLogic, public testing::WithParamInterface<SetCase> {};

TEST_P(Set, ShowsWhatCameOfItAndStaysConnected) {
    // The edit runs after the connect, so it changes loaded values, and the faults are set
    // afterwards, so they hit Set only.
    const SetCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    c.edit(host);
    device.SetFaults(c.faults);
    window.OnBnClickedSet();
    EXPECT_EQ(host.boxes, Strings{c.box});
    EXPECT_EQ(Commands(), First(kApply, c.sent));
    EXPECT_TRUE(window.IsConnected());
    EXPECT_EQ(PanelsEnabled(), true);
}

const auto kNoEdit = [](RecordingHost&) {};

// Bad input is refused before anything is sent, so sent is 0. A device error on the nth command
// gives ExchangeFailed with the device's code and sent n, the failing command included:
// ErrorOnSbrtb with code 9 gives ExchangeFailed(9) after SBRTA and SBRTB.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Set,
    testing::Values(
        SetCase{"Applied", kNoEdit, {}, msg::kSettingsApplied, 4},
        SetCase{
            "RateRefused", [](RecordingHost& h) { h.SetItemText(IDC_RATE_B, "96a00"); }, {}, msg::kRateNotDigits, 0},
        SetCase{"XonRefused", [](RecordingHost& h) { h.SetItemText(IDC_XON_A, "g1"); }, {}, msg::kFlowCharNotHex, 0},
        SetCase{"ErrorOnSbrta", kNoEdit, {.errors = {{"SBRTA", 3}}}, ExchangeFailed(3), 1},
        SetCase{"ErrorOnSbrtb", kNoEdit, {.errors = {{"SBRTB", 9}}}, ExchangeFailed(9), 2},
        SetCase{"ErrorOnSxcha", kNoEdit, {.errors = {{"SXCHA", 8}}}, ExchangeFailed(8), 3},
        SetCase{"ErrorOnSxchb", kNoEdit, {.errors = {{"SXCHB", 2}}}, ExchangeFailed(2), 4}),
    CaseName());

TEST_F(WindowLogic, AnAppliedSetShowsTheDevicesFiguresAndATypedRateClearsItsFigure) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // A typed rate clears only port A's figure, and port B's from the connect stays. After Set,
    // port A shows the figure from the device's reply.
    host.SetItemText(IDC_RATE_A, "1000000");
    window.OnBaudChangedA();
    EXPECT_EQ(host[IDC_RATE_INFO_A].text, "bps");
    EXPECT_EQ(host[IDC_RATE_INFO_B].text, "bps (0.00 %)");
    window.OnBnClickedSet();
    EXPECT_EQ(host[IDC_RATE_INFO_A].text, "bps (-7.84 %)");
}

TEST_F(WindowLogic, RemovalWhileConnectedDisconnectsAndRefreshesTheList) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    Unplug();
    ExpectDisconnected();
    ExpectNoFigures();
    EXPECT_TRUE(host[IDC_PORT_LIST].strings.empty());
    EXPECT_FALSE(host[IDC_PORT_LIST].enabled);
    EXPECT_TRUE(host.boxes.empty());
}

// The removal comes while the failing load's message is open; once it is closed, the load ends without closing
// the port a second time.
TEST_F(WindowLogic, RemovalWhileALoadsMessageIsOpenDisconnectsAtOnce) {
    // GBRTB fails during the load, so the load's error box opens, and the action below runs Unplug
    // while it is open.
    device.SetFaults({.errors = {{"GBRTB", 7}}});
    std::optional<bool> enabledWhileOpen;
    // Recorded inside the box's action, to show that the panels go off and the window disconnects
    // at once, not when the box closes.
    host.whileNextBoxIsOpen = [&] {
        Unplug();
        enabledWhileOpen = PanelsEnabled();
        EXPECT_FALSE(window.IsConnected());
    };
    window.OnBnClickedConnect();
    EXPECT_EQ(host.boxes, Strings{ExchangeFailed(7)});
    EXPECT_EQ(enabledWhileOpen, false);
    ExpectDisconnected();

    // The port comes back and a clean connect must succeed, which shows the port is free again
    // after the interrupted load ended.
    plugged = true;
    window.OnDeviceChange(kDbtDeviceArrival, kDbtDevTypPort);
    device.SetFaults({});
    window.OnBnClickedConnect();
    EXPECT_TRUE(window.IsConnected());
}

TEST_F(WindowLogic, OnlyPortArrivalsAndRemovalsTouchTheList) {
    otherPorts = {"ttyS0"};
    // Neither a device type other than kDbtDevTypPort nor event 0x8001 refreshes, so ttyS0 stays
    // unlisted until the port arrival adds it after the device's entry.
    window.OnDeviceChange(kDbtDeviceArrival, 2);
    window.OnDeviceChange(0x8001, kDbtDevTypPort);
    EXPECT_EQ(host[IDC_PORT_LIST].strings.size(), 1u);
    window.OnDeviceChange(kDbtDeviceArrival, kDbtDevTypPort);
    EXPECT_EQ(host[IDC_PORT_LIST].strings.size(), 2u);
}

TEST_F(WindowLogic, ARefreshKeepsTheChosenPortWhereverItNowIs) {
    plugged = false;
    otherPorts = {"ttyS1", "ttyS2"};
    window.OnDeviceChange(kDbtDeviceArrival, kDbtDevTypPort);
    // ttyS2 is at index 1. When ttyS0 arrives ahead of it, the refresh selects ttyS2 again by its
    // entry, now at index 2.
    host.SetCurSel(IDC_PORT_LIST, 1);
    otherPorts = {"ttyS0", "ttyS1", "ttyS2"};
    window.OnDeviceChange(kDbtDeviceArrival, kDbtDevTypPort);
    EXPECT_EQ(host[IDC_PORT_LIST].text, "Communications Port (ttyS2)");
    EXPECT_EQ(host[IDC_PORT_LIST].selection, 2);
}

TEST_F(WindowLogic, HelpClosesTheDroppedListsFirst) {
    // The dropped lists close before help opens, in that order.
    window.OnHelp();
    EXPECT_EQ(host.calls, (Strings{"CloseDropDowns", "OpenHelp"}));
}

TEST_F(WindowLogic, EndingLetsGoOfThePortAndShowsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // After PrepareToEnd, a failing Set shows no box, and OnDestroy then leaves the window
    // disconnected.
    window.PrepareToEnd();
    device.SetFaults({.errors = {{"SBRTA", 3}}});
    window.OnBnClickedSet();
    EXPECT_TRUE(host.boxes.empty());
    window.OnDestroy();
    EXPECT_FALSE(window.IsConnected());
}

TEST_F(WindowLogic, ShowsEveryReportInAMessageBoxOfItsOwn) {
    device.SetFaults({.errors = {{"GINF", 5}}});
    window.OnBnClickedConnect();
    // Show is called directly with a report, not from an exchange; its box follows the failed
    // connect's own, each in a box of its own.
    window.Show({Report::Kind::TimedOut, -1, msg::kNothingReceived});
    EXPECT_EQ(host.boxes, (Strings{ExchangeFailed(5), msg::kNothingReceived}));
}

} // namespace
