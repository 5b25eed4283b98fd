/*
 * Tests the functions that put device replies into a port panel of a DialogWindow and read the
 * user's input back. ShowLineSettings takes the rate, data bits, parity, stop bits, flow and a
 * rate-error text; ShowFlowCharacters takes xon and xoff; ReadPanelInput reads them back. The
 * checks look directly at the panel's widgets and use Checked from panel_widgets.h.
 */
#include "app/panel_values.h"
#include "app/qt/dialog_window.h"
#include "tests/app/qt/panel_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class PanelValues : public testing::Test {
protected:
    DialogWindow window;
    // These references point into window, which is declared first and so is built before them.
    const PortPanel& a = window.Panel(0);
    const PortPanel& b = window.Panel(1);
};

TEST_F(PanelValues, ALineSettingsReplyFillsItsPanelOnly) {
    // Reply fields, in order: rate, data bits, parity, stop bits, flow, rate error. Here 7, E, 2
    // and H select the second, third, second and second buttons.
    ShowLineSettings(window, kPanelIds[0], {"38400", "7", "E", "2", "H", "0.16"});
    EXPECT_EQ(a.rate->currentText(), "38400");
    EXPECT_EQ(Checked(a.dataBits), (std::vector<bool>{false, true}));
    EXPECT_EQ(Checked(a.parity), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Checked(a.stopBits), (std::vector<bool>{false, true}));
    EXPECT_EQ(Checked(a.flow), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(a.rateInfo->text(), "bps (0.16 %)");

    // Panel B keeps its empty state: no rate, no parity checked, and the bare bps label.
    EXPECT_EQ(b.rate->currentText(), "");
    EXPECT_EQ(Checked(b.parity), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(b.rateInfo->text(), "bps");
}

TEST_F(PanelValues, AnUnknownOrWrongCaseCodeLeavesItsWholeGroupUnchecked) {
    ShowLineSettings(window, kPanelIds[0], {"9600", "8", "E", "1", "S", "0.00"});
    // The second reply sends "8 " with a space, the unknown X and a lower-case s, so those groups
    // are cleared. The stop-bits code 1 is valid, so its first button stays checked.
    ShowLineSettings(window, kPanelIds[0], {"9600", "8 ", "X", "1", "s", "0.00"});
    EXPECT_EQ(Checked(a.dataBits), (std::vector<bool>{false, false}));
    EXPECT_EQ(Checked(a.parity), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Checked(a.stopBits), (std::vector<bool>{true, false}));
    EXPECT_EQ(Checked(a.flow), (std::vector<bool>{false, false, false}));

    // The groups still exclude each other afterwards.
    window.Dlg().EnableControls(true);
    // The clicks take effect only because EnableControls(true) has made the panel usable.
    a.parity[0]->click();
    a.parity[1]->click();
    EXPECT_EQ(Checked(a.parity), (std::vector<bool>{false, true, false}));
}

TEST_F(PanelValues, DeviceTextIsShownLiterallyAndWhole) {
    // Markup is not rendered: the label is set to plain text and the fields keep the tags as
    // typed.
    ShowLineSettings(window, kPanelIds[1], {"<b>9600</b>", "8", "N", "1", "N", "<i>0.16</i>"});
    EXPECT_EQ(b.rateInfo->textFormat(), Qt::PlainText);
    EXPECT_EQ(b.rateInfo->text(), "bps (<i>0.16</i> %)");
    EXPECT_EQ(b.rate->currentText(), "<b>9600</b>");

    // Values longer than eight hex digits pass through unchanged.
    ShowFlowCharacters(window, kPanelIds[1], {"FFFFFFFF", "100000000"});
    EXPECT_EQ(b.xon->text(), "FFFFFFFF");
    EXPECT_EQ(b.xoff->text(), "100000000");
}

TEST_F(PanelValues, ReadsBackWhatTheUserSees) {
    // The rate is read exactly as shown, with its space and leading zeros. The groups read as
    // zero-based indexes: 7 is 1, O is 1, 2 is 1 and S is 2.
    ShowLineSettings(window, kPanelIds[1], {" 009600", "7", "O", "2", "S", "0.00"});
    ShowFlowCharacters(window, kPanelIds[1], {"a", ""});
    const PanelInput input = ReadPanelInput(window, kPanelIds[1]);
    EXPECT_EQ(input.rateText, " 009600");
    EXPECT_EQ(input.dataBits, 1);
    EXPECT_EQ(input.parity, 1);
    EXPECT_EQ(input.stopBits, 1);
    EXPECT_EQ(input.flow, 2);
    EXPECT_EQ(input.xonText, "a");
    EXPECT_EQ(input.xoffText, "");

    // Panel A has never been filled, so each of these groups, with nothing checked, reads as -1.
    const PanelInput empty = ReadPanelInput(window, kPanelIds[0]);
    EXPECT_EQ(empty.dataBits, -1);
    EXPECT_EQ(empty.parity, -1);
    EXPECT_EQ(empty.flow, -1);
}

} // namespace
