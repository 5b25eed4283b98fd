// The real window's Set button against the simulated device: what it writes and shows, the checks that refuse
// before anything is sent, and a write that fails half way.

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/refusal_cases.h"
#include "tests/support/exchanges.h"

#include "app/window_texts.h"
#include "tests/support/case_name.h"
#include "text/messages.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using tq73sim::PortSettings;

// Types into a field as the user does: everything selected, then the keys.
void Type(QLineEdit* field, const QString& text) {
    // Everything is selected and deleted first, so the keys replace the old text instead of adding
    // to it.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Each test starts connected and with the load's commands cleared, so the transcript and
// Commands() show only what Set sent.
class Apply : public EndToEnd {
protected:
    void Connect() {
        OpenWindow();
        ConnectButton()->click();
        ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
        device.ClearTranscript();
    }
};

TEST_F(Apply, WritesBothPortsInOrderAndShowsTheDevicesFigures) {
    Connect();
    // Traced through the transcript below, these indices pick port A's 7 data bits, parity E, 2
    // stop bits and flow H, and port B's flow S; the typed "a" and "1f" go out as 0A and 1F.
    Type(Panel(0).rate->lineEdit(), "38400");
    Panel(0).dataBits[1]->click();
    Panel(0).parity[2]->click();
    Panel(0).stopBits[1]->click();
    Panel(0).flow[1]->click();
    Type(Panel(0).xon, "a");
    Type(Panel(0).xoff, "1f");
    Type(Panel(1).rate->lineEdit(), "115200");
    Panel(1).flow[2]->click();
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps") << "typing a rate resets its figure";
    SetButton()->click();

    EXPECT_EQ(Messages(), Strings{msg::kSettingsApplied});
    // Port A's rate line goes out first, then port B's, then each port's flow characters; each
    // command waits for its reply before the next is sent.
    EXPECT_EQ(device.transcript(), (tq73sim::Transcript{
                                       tq73sim::Received("SBRTA,38400,7,E,2,H"),
                                       tq73sim::Sent("OKA,38400,7,E,2,H,0.00\r"),
                                       tq73sim::Received("SBRTB,115200,8,N,1,S"),
                                       tq73sim::Sent("OKB,115200,8,N,1,S,0.00\r"),
                                       tq73sim::Received("SXCHA,0A,1F"),
                                       tq73sim::Sent("OK\r"),
                                       tq73sim::Received("SXCHB,11,13"),
                                       tq73sim::Sent("OK\r"),
                                   }));
    EXPECT_EQ(device.settings(tq73sim::Port::A), (PortSettings{38400, '7', 'E', '2', 'H', 0x0A, 0x1F}));
    EXPECT_EQ(device.settings(tq73sim::Port::B), (PortSettings{115200, '8', 'N', '1', 'S', 0x11, 0x13}));
    // The trailing 0.00 of each OKA and OKB reply is what the rate figures show.
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps (0.00 %)");
    EXPECT_EQ(Panel(1).rateInfo->text(), "bps (0.00 %)");
    EXPECT_EQ(Panel(0).xon->text(), "a") << "the field keeps what the user typed";
    EXPECT_EQ(Panel(0).xoff->text(), "1f");
}

TEST_F(Apply, TheRateFiguresComeFromTheDevicesAnswer) {
    Connect();
    Type(Panel(1).rate->lineEdit(), "1000000");
    SetButton()->click();
    EXPECT_EQ(Messages(), Strings{msg::kSettingsApplied});
    // The simulated device answers 1000000 with a deviation of -7.84, and the figure shows that
    // answer rather than anything the window works out.
    EXPECT_EQ(Panel(1).rateInfo->text(), "bps (-7.84 %)");
}

// Reuses Apply's Connect; a case's edits are made in order, then Set is pressed once.
class Refused : public Apply, public testing::WithParamInterface<RefusalCase> {
protected:
    void Edit(const PanelEdit& edit) {
        QWidget* item = Item(edit.id);
        switch (edit.way) {
        case PanelEdit::Way::Type:
            // Rate fields are combo boxes, so typing reaches them through their line edit; any
            // other typed item must be a QLineEdit.
            if (auto* combo = qobject_cast<QComboBox*>(item)) {
                Type(combo->lineEdit(), QString::fromUtf8(edit.text));
            } else {
                Type(qobject_cast<QLineEdit*>(item), QString::fromUtf8(edit.text));
            }
            break;
        case PanelEdit::Way::Set:
            // setText skips the keystrokes, so a value the field would not let the user type, such
            // as "100" for an XOFF, can still reach the check.
            qobject_cast<QLineEdit*>(item)->setText(QString::fromUtf8(edit.text));
            break;
        case PanelEdit::Way::Click:
            qobject_cast<QRadioButton*>(item)->click();
            break;
        }
    }
};

TEST_P(Refused, ShowsItsMessageAndSendsNothing) {
    const RefusalCase& c = GetParam();
    Connect();
    for (const PanelEdit& edit : c.edits) {
        Edit(edit);
    }
    SetButton()->click();
    EXPECT_EQ(Messages(), Strings{c.message});
    EXPECT_TRUE(device.transcript().empty());
    // Port A still holds the default settings, so nothing was applied.
    EXPECT_EQ(device.settings(tq73sim::Port::A), PortSettings{});
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect) << "a refusal keeps the connection";
}

INSTANTIATE_TEST_SUITE_P(Checks, Refused, testing::ValuesIn(kRefusalCases), CaseName());

TEST_F(Apply, AFailureHalfWayKeepsWhatTheDeviceAcceptedAndSendsNothingMore) {
    Connect();
    // SBRTB, the second command, is refused with error 3, after port A has already taken the new
    // rate of 19200.
    device.SetFaults({.errors = {{"SBRTB", 3}}});
    Type(Panel(0).rate->lineEdit(), "19200");
    SetButton()->click();

    EXPECT_EQ(Messages(), Strings{ExchangeFailed(3)});
    // Only the first two commands appear, so the two flow-character commands are never sent.
    EXPECT_EQ(Commands(), (Strings{"SBRTA,19200,8,N,1,N", "SBRTB,9600,8,N,1,N"}));
    EXPECT_EQ(device.settings(tq73sim::Port::A).rate, 19200);
    EXPECT_EQ(Panel(0).rateInfo->text(), "bps") << "no figure without a whole apply";
    EXPECT_EQ(Panel(1).rateInfo->text(), "bps (0.00 %)");
    EXPECT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
    EXPECT_TRUE(PanelsEnabled());
}

// Read by the next Set, a reply that came after its time-out would answer that Set's first command, every later
// reply would be one command behind, and the device's refusal of the last command would pass for success.
TEST_F(Apply, AReplyThatCameTooLateDoesNotAnswerTheNextSet) {
    Connect();
    // SBRTA's reply arrives 800 ms late, after the first Set has given up. Port B's SXCHB is
    // refused, so the second Set can only report error 3 if each of its replies is matched to its
    // own command.
    device.SetFaults({.errors = {{"SXCHB", 3}}, .late = {{"SBRTA", 800ms}}});
    SetButton()->click();
    EXPECT_EQ(Messages(), Strings{msg::kNothingReceived});
    // The Set gave up after half a second; by now the late reply has arrived whole.
    QTest::qWait(600);
    SetButton()->click();

    EXPECT_EQ(Messages(), (Strings{msg::kNothingReceived, ExchangeFailed(3)}));
    // SBRTA appears twice: once in the Set that timed out, then again at the start of the full
    // second Set.
    EXPECT_EQ(Commands(), (Strings{"SBRTA,9600,8,N,1,N", "SBRTA,9600,8,N,1,N", "SBRTB,9600,8,N,1,N", "SXCHA,11,13",
                                   "SXCHB,11,13"}));
}

TEST_F(Apply, AShortLineReplyIsReportedAfterAllFourCommands) {
    Connect();
    // A short reply to SBRTB does not stop the Set: all four commands go out, and the
    // unsupported-device message comes once at the end.
    device.SetFaults({.shortReplies = {"SBRTB"}});
    SetButton()->click();
    EXPECT_EQ(Messages(), Strings{msg::kUnsupportedDevice});
    EXPECT_EQ(Commands().size(), 4u);
}

TEST_F(Apply, UnplugWhileAnApplysMessageIsOpenDisconnectsAndSendsNothingMore) {
    Connect();
    device.SetFaults({.errors = {{"SBRTA", 3}}});
    bool disconnectedWhileOpen = false;
    // The action is set before the click. It runs inside the error box's event loop while Set's
    // handler is still waiting for OK, so the unplug arrives partway through the apply.
    WhileNextMessageBoxIsOpen([&] {
        Unplug();
        disconnectedWhileOpen = ConnectButton()->text() == msg::kCaptionConnect && !PanelsEnabled();
    });
    SetButton()->click();

    EXPECT_EQ(Messages(), Strings{ExchangeFailed(3)});
    EXPECT_TRUE(disconnectedWhileOpen);
    // After OK, the three remaining commands are not sent to the unplugged device.
    EXPECT_EQ(Commands(), Strings{"SBRTA,9600,8,N,1,N"});
}

} // namespace
