/*
 * Opens the window over several faked port enumerations and checks what it shows before any device
 * is connected. It checks the port list, its selection and enabled state, panels that are switched
 * off and blank, the Set button switched off, and the remaining controls enabled.
 * EnableControlsTest fills the panels as a load would, then switches them with EnableControls()
 * and checks which controls change state and which values survive.
 */
#include "app/qt/dialog_window.h"
#include "ports/refresh_port_list.h"
#include "protocol/port_settings.h"
#include "tests/app/qt/fake_ports.h"
#include "tests/app/qt/panel_widgets.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Offered rates as decimal strings in the order of kOfferedRates, e.g. 9600 becomes "9600".
QStringList OfferedRates() {
    QStringList rates;
    for (int rate : kOfferedRates) {
        rates << QString::number(rate);
    }
    return rates;
}

// All item texts of a combo box, in list order.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// Looks a control up by its id in the given window. A missing id is reported as a failure, and
// null is still returned.
template <typename Control = QWidget> Control* Find(const DialogWindow& dialog, int id) {
    auto* control = dialog.findChild<Control*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// The caption of the port list, the one label that code never addresses.
const QWidget* PortListCaption(const DialogWindow& dialog) {
    // The caption has no object name, so it is found by its text.
    for (const QWidget* widget : dialog.Controls()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label != nullptr && label->text() == QStringLiteral("USB接続 COMポート:")) {
            return label;
        }
    }
    return nullptr;
}

// ports fills the fake port table and returns whether enumeration succeeded. portList holds the
// expected list texts, and selected is the expected current index, -1 when nothing is selected.
struct OpeningCase {
    const char* name;
    PortEnumeration ports;
    QStringList portList;
    int selected;
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }
};

class WindowOpening : public ::testing::TestWithParam<OpeningCase> {
protected:
    // GetParam() can be called in the member initializer, so each case builds the window from its
    // own enumeration.
    DialogWindow m_dialog{GetParam().ports};
};

TEST_P(WindowOpening, ShowsThePortsWithTheSettingsSwitchedOff) {
    auto* portList = Find<QComboBox>(m_dialog, 1000);
    EXPECT_EQ(Items(portList), GetParam().portList);
    // The port list is enabled only when it has ports. In both the empty and the failed case it is
    // disabled with index -1.
    EXPECT_EQ(portList->isEnabled(), !GetParam().portList.isEmpty());
    EXPECT_EQ(portList->currentIndex(), GetParam().selected);

    for (int index = 0; index < 2; ++index) {
        const PortPanel& panel = m_dialog.Panel(index);
        for (const QWidget* widget : PanelWidgets(panel)) {
            // Every panel control is switched off, and no radio button starts checked.
            EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
            if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
                EXPECT_FALSE(radio->isChecked()) << widget->objectName().toStdString();
            }
        }
        // Every offered rate is listed, yet none is chosen and the edit text is empty.
        EXPECT_EQ(Items(panel.rate), OfferedRates());
        EXPECT_EQ(panel.rate->currentIndex(), -1);
        EXPECT_EQ(panel.rate->currentText(), QString());
        EXPECT_EQ(panel.rateInfo->text(), QStringLiteral("bps"));
        EXPECT_EQ(panel.xon->text(), QString());
        EXPECT_EQ(panel.xoff->text(), QString());
    }
    EXPECT_FALSE(Find(m_dialog, 1033)->isEnabled());

    auto* connect = Find<QPushButton>(m_dialog, 1001);
    // Connect, the firmware and version lines and the list caption stay enabled with no device
    // connected.
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(connect->text(), QStringLiteral("接続"));
    auto* firmware = Find<QLabel>(m_dialog, 1002);
    EXPECT_TRUE(firmware->isEnabled());
    EXPECT_EQ(firmware->text(), QString());
    auto* version = Find<QLabel>(m_dialog, 1034);
    EXPECT_TRUE(version->isEnabled());
    EXPECT_EQ(version->text(), QStringLiteral("Version 1.00"));
    ASSERT_NE(PortListCaption(m_dialog), nullptr);
    EXPECT_TRUE(PortListCaption(m_dialog)->isEnabled());
}

TEST_P(WindowOpening, CarriesItsIcon) {
    const QIcon icon = m_dialog.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The icon must offer a 64 by 64 size among those it holds.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
}

INSTANTIATE_TEST_SUITE_P(
    Systems, WindowOpening,
    ::testing::Values(OpeningCase{"NoPorts", fake_ports::None, {}, -1},
                      OpeningCase{"Tq73", fake_ports::Tq73, {QStringLiteral("TQ-73 USB Serial Device (ttyACM0)")}, 0},
                      OpeningCase{
                          "UsbPortSecond",
                          [](PortTable& table) {
                              // Cleared first, so the table holds just these two ports. The second
                              // one is expected to be selected (index 1).
                              table.Clear();
                              table.Add({"通信ポート (ttyS0)", "ttyS0"});
                              table.Add({"USB シリアル デバイス (ttyUSB0)", "ttyUSB0"});
                              // True reports a successful enumeration. The failing case returns
                              // false and expects the same empty list as no ports.
                              return true;
                          },
                          {QStringLiteral("通信ポート (ttyS0)"), QStringLiteral("USB シリアル デバイス (ttyUSB0)")},
                          1},
                      OpeningCase{"EnumerationFails", [](PortTable&) { return false; }, {}, -1}),
    CaseName());

// What a connected window shows, as a load leaves it.
class EnableControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched on before filling, like a connected window. parity[2] is the third parity
        // button of each panel.
        m_dialog.Dlg().EnableControls(true);
        Find<QLabel>(m_dialog, 1002)->setText(QStringLiteral("Firmware Version 1.23"));
        for (int index = 0; index < 2; ++index) {
            const PortPanel& panel = m_dialog.Panel(index);
            panel.rate->setEditText(QStringLiteral("115200"));
            panel.rateInfo->setText(QStringLiteral("bps (0.16 %)"));
            panel.parity[2]->setChecked(true);
            panel.xon->setText(QStringLiteral("11"));
            panel.xoff->setText(QStringLiteral("13"));
        }
    }

    // Every control outside the panels and the Set button, which stay as they are either way.
    std::vector<const QWidget*> OtherControls() const {
        std::vector<const QWidget*> others;
        for (const QWidget* widget : m_dialog.Controls()) {
            // The Set button is matched by its name and counted with the panels, so it is left out
            // of the other controls.
            bool inPanel = widget->objectName() == QStringLiteral("1033");
            for (int index = 0; index < 2; ++index) {
                for (const QWidget* member : PanelWidgets(m_dialog.Panel(index))) {
                    // Panel membership is by pointer, checked against both panels.
                    inPanel = inPanel || member == widget;
                }
            }
            if (!inPanel) {
                others.push_back(widget);
            }
        }
        return others;
    }

    DialogWindow m_dialog{fake_ports::Tq73};
};

TEST_F(EnableControlsTest, SwitchesThePanelsAndSetOnly) {
    // On, off and on again, so both directions and a return to on are checked.
    for (bool enable : {true, false, true}) {
        m_dialog.Dlg().EnableControls(enable);
        for (int index = 0; index < 2; ++index) {
            for (const QWidget* widget : PanelWidgets(m_dialog.Panel(index))) {
                EXPECT_EQ(widget->isEnabled(), enable) << widget->objectName().toStdString();
            }
        }
        EXPECT_EQ(Find(m_dialog, 1033)->isEnabled(), enable);
        const std::vector<const QWidget*> others = OtherControls();
        // The port list and its caption, Connect, the firmware and version lines, three separators.
        EXPECT_EQ(others.size(), 8u);
        for (const QWidget* widget : others) {
            EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        }
    }
}

TEST_F(EnableControlsTest, SwitchingOffClearsTheDevicesFiguresAndKeepsTheValues) {
    // Switching off empties the firmware line and cuts each rate note back to plain "bps", while
    // the rate, parity and Xon/Xoff values remain.
    m_dialog.Dlg().EnableControls(false);
    EXPECT_EQ(Find<QLabel>(m_dialog, 1002)->text(), QString());
    for (int index = 0; index < 2; ++index) {
        const PortPanel& panel = m_dialog.Panel(index);
        EXPECT_EQ(panel.rateInfo->text(), QStringLiteral("bps"));
        EXPECT_EQ(panel.rate->currentText(), QStringLiteral("115200"));
        EXPECT_TRUE(panel.parity[2]->isChecked());
        EXPECT_EQ(panel.xon->text(), QStringLiteral("11"));
        EXPECT_EQ(panel.xoff->text(), QStringLiteral("13"));
    }
}

TEST_F(EnableControlsTest, SwitchingOnKeepsWhatIsShown) {
    // Enabling a window that is already on clears neither the firmware line nor the rate notes.
    m_dialog.Dlg().EnableControls(true);
    EXPECT_EQ(Find<QLabel>(m_dialog, 1002)->text(), QStringLiteral("Firmware Version 1.23"));
    EXPECT_EQ(m_dialog.Panel(0).rateInfo->text(), QStringLiteral("bps (0.16 %)"));
    EXPECT_EQ(m_dialog.Panel(1).rateInfo->text(), QStringLiteral("bps (0.16 %)"));
}

} // namespace
