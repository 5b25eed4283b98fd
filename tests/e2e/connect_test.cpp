// Connecting and disconnecting the real window; the ways a load can fail are rows of the fault matrix.

#include "tests/app/qt/panel_widgets.h"
#include "tests/e2e/end_to_end.h"
#include "tests/support/exchanges.h"

#include "app/window_texts.h"
#include "text/messages.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using Strings = std::vector<std::string>;

class Connect : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        // Port B differs from port A, so that a mix-up of the panels shows.
        device.Receive("SBRTB,38400,7,E,2,H\rSXCHB,01,7F\r");
        // Clearing here makes Commands show only what the window sends.
        device.ClearTranscript();
    }

    // The three visible signs of the disconnected state: the Connect caption, disabled panels and
    // an empty firmware line.
    void ExpectDisconnected() {
        EXPECT_EQ(ConnectButton()->text(), msg::kCaptionConnect);
        EXPECT_FALSE(PanelsEnabled());
        EXPECT_EQ(FirmwareText()->text(), "");
    }
};

TEST_F(Connect, LoadsBothPortsAndShowsTheConnectedState) {
    OpenWindow();
    ConnectButton()->click();

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Commands(), kLoad);
    EXPECT_EQ(FirmwareText()->text(), "Firmware Version 1.23");
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
    EXPECT_TRUE(PanelsEnabled());

    EXPECT_EQ(Panel(0).rate->currentText(), "9600");
    // Checked lists each button's state in panel order; port A's 8 data bits check the first
    // button, and port B's 7 check the second.
    EXPECT_EQ(Checked(Panel(0).dataBits), (std::vector<bool>{true, false}));
    EXPECT_EQ(Checked(Panel(0).parity), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Checked(Panel(0).flow), (std::vector<bool>{true, false, false}));
    // While connected, the rate error from GBRTA follows the unit; after disconnecting only "bps"
    // is left.
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps (0.00 %)");
    EXPECT_EQ(Panel(0).xon->text(), "11");
    EXPECT_EQ(Panel(0).xoff->text(), "13");

    EXPECT_EQ(Panel(1).rate->currentText(), "38400");
    EXPECT_EQ(Checked(Panel(1).dataBits), (std::vector<bool>{false, true}));
    // Parity N checks the first button and E the third; flow N checks the first and H the second.
    EXPECT_EQ(Checked(Panel(1).parity), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Checked(Panel(1).stopBits), (std::vector<bool>{false, true}));
    EXPECT_EQ(Checked(Panel(1).flow), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Panel(1).xon->text(), "01");
    EXPECT_EQ(Panel(1).xoff->text(), "7F");
    // No second DeviceLink can open ttyACM0 while the window holds it.
    EXPECT_FALSE(AnotherProgramCanOpenThePort()) << "the window holds the port exclusively";
}

TEST_F(Connect, DisconnectKeepsThePanelValuesButShowsNothingOfTheDevice) {
    OpenWindow();
    ConnectButton()->click();
    ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
    ConnectButton()->click();

    ExpectDisconnected();
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps");
    EXPECT_EQ(Panel(1).rateInfo->text(), "bps");
    EXPECT_EQ(Panel(1).rate->currentText(), "38400");
    EXPECT_TRUE(Panel(1).parity[2]->isChecked());
    EXPECT_EQ(Panel(1).xoff->text(), "7F");
    // After disconnecting, the port is free again.
    EXPECT_TRUE(AnotherProgramCanOpenThePort());
    EXPECT_EQ(Commands(), kLoad) << "disconnecting sends nothing";
}

TEST_F(Connect, AFailureAfterPortALeavesPanelAFilledAndTheFirmwareLineEmpty) {
    // GBRTB fails with code 7 after GINF, GBRTA and GXCHA have succeeded, so port A's panel is
    // already filled.
    device.SetFaults({.errors = {{"GBRTB", 7}}});
    OpenWindow();
    ConnectButton()->click();

    EXPECT_EQ(Messages(), Strings{ExchangeFailed(7)});
    EXPECT_EQ(Commands(), (Strings{"GINF", "GBRTA", "GXCHA", "GBRTB"}));
    ExpectDisconnected();
    EXPECT_EQ(Panel(0).rate->currentText(), "9600");
    EXPECT_EQ(Panel(0).xon->text(), "11");
    // Port B's panel is never filled, and the firmware line stays empty because the identity only
    // comes with a whole load.
    EXPECT_EQ(Panel(1).rate->currentText(), "");
}

TEST_F(Connect, ACodeOutsideTheTableChecksNoButtonAndDeviceTextStaysPlain) {
    // Parity X matches no button, and the markup in the device's replies must be shown literally.
    device.SetFaults({.replies = {{"GBRTA", "OKA,9600,8,X,1,N,<b>0.16</b>"}, {"GXCHA", "OKA,<i>1</i>,FFFFFFFF"}}});
    OpenWindow();
    ConnectButton()->click();

    ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
    EXPECT_EQ(Checked(Panel(0).parity), (std::vector<bool>{false, false, false}));
    // Plain text keeps the device's markup from being rendered as rich text.
    EXPECT_EQ(Panel(0).rateInfo->textFormat(), Qt::PlainText);
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps (<b>0.16</b> %)");
    EXPECT_EQ(Panel(0).xon->text(), "<i>1</i>");
    EXPECT_EQ(Panel(0).xoff->text(), "FFFFFFFF") << "text from the device is set whole";
}

TEST_F(Connect, UnplugWhileConnectedDisconnectsAndReplugSelectsTheDeviceAgain) {
    OpenWindow();
    ConnectButton()->click();
    ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);

    // Unplug returns once the port list has shrunk; the connection ends without any message box.
    Unplug();
    ExpectDisconnected();
    EXPECT_EQ(PortList()->count(), 0);
    EXPECT_TRUE(Messages().empty());

    Plug();
    // When the device comes back, its entry is selected again, so Connect works straight away.
    EXPECT_EQ(PortList()->currentText(), "TQ-73 USB Serial Device (ttyACM0)");
    ConnectButton()->click();
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
}

TEST_F(Connect, AnUnrelatedPortArrivingKeepsTheConnectionButOneLeavingEndsIt) {
    OpenWindow();
    ConnectButton()->click();
    ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);

    // A second, unrelated port shows up in the list without touching the connection.
    Plug(FakeDevice::SerialPort);
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
    EXPECT_TRUE(PanelsEnabled());
    EXPECT_EQ(PortList()->count(), 2);

    // When that other port leaves, the connection ends and the TQ-73 stays selected.
    Unplug(FakeDevice::SerialPort);
    ExpectDisconnected();
    EXPECT_EQ(PortList()->currentText(), "TQ-73 USB Serial Device (ttyACM0)");
}

TEST_F(Connect, UnplugWhileTheLoadsFailureMessageIsOpenDisconnectsAtOnce) {
    device.SetFaults({.errors = {{"GXCHA", 9}}});
    OpenWindow();
    bool disconnectedWhileOpen = false;
    // The action runs while the load's error box is still open, which checks that the disconnect
    // happens then and there rather than after the box closes.
    WhileNextMessageBoxIsOpen([&] {
        Unplug();
        disconnectedWhileOpen = ConnectButton()->text() == msg::kCaptionConnect && FirmwareText()->text().isEmpty() &&
                                Panel(0).rateInfo->text() == "bps" && !PanelsEnabled();
    });
    ConnectButton()->click();

    EXPECT_EQ(Messages(), Strings{ExchangeFailed(9)});
    EXPECT_TRUE(disconnectedWhileOpen);
    ExpectDisconnected();
    EXPECT_EQ(Commands(), (Strings{"GINF", "GBRTA", "GXCHA"})) << "the load ends without another command";

    Plug();
    // Faults are cleared so the reconnect can succeed.
    device.SetFaults({});
    ConnectButton()->click();
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect) << "the port was closed cleanly";
}

} // namespace
