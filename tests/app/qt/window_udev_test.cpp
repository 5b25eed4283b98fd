/*
 * Runs the Qt dialog against a umockdev testbed and checks that its port list follows the fake
 * devices as they are plugged in and removed, and which device-change notifications refresh the
 * list. Each test first requires an active testbed, may plug devices, and then opens the window,
 * which enumerates and starts listening at that point. Changes made after opening arrive as udev
 * events, and the window handles them only while the test lets events run, which WaitForPorts
 * does. DeviceChangeTest skips that waiting and instead calls OnDeviceChange directly, with one
 * notification per case.
 */
#include "app/qt/dialog_window.h"
#include "ports/device_change.h"
#include "testbed/testbed.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr int kEventTimeoutMs = 5000;

const QString kTq73 = QStringLiteral("TQ-73 USB Serial Device (ttyACM0)");
const QString kSerialPort = QStringLiteral("serial8250 (ttyS0)");

// The window over a umockdev testbed, which it sees instead of the machine's ports, with the real enumeration
// and the real udev events.
class WindowOverUdev : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run"; }

    // The window listens to the testbed only if it starts after it.
    void OpenWindow() { m_dialog = std::make_unique<DialogWindow>(); }

    // The port list is found by its object name, "1000".
    QComboBox* PortList() const { return m_dialog->findChild<QComboBox*>(QStringLiteral("1000")); }

    // Lets the window handle events until the list shows `ports`, or the time-out passed.
    bool WaitForPorts(const QStringList& ports) const {
        QDeadlineTimer deadline(kEventTimeoutMs);
        // Polls every 10 ms so that queued udev events get handled; the function returns the final
        // comparison, so a match reached just as the 5000 ms deadline passes still counts.
        while (Ports() != ports && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        return Ports() == ports;
    }

    QStringList Ports() const {
        QStringList items;
        // The item texts are collected in list order, so each expected list also checks the order.
        for (int i = 0; i < PortList()->count(); ++i) {
            items << PortList()->itemText(i);
        }
        return items;
    }

    // Declared before m_dialog, so the dialog is destroyed first and the testbed outlives it.
    Testbed m_testbed;
    std::unique_ptr<DialogWindow> m_dialog;
};

TEST_F(WindowOverUdev, OpensWithAnEmptyDisabledListWhenThereIsNoPort) {
    OpenWindow();
    EXPECT_EQ(Ports(), QStringList());
    EXPECT_FALSE(PortList()->isEnabled());
    // An index of -1 means that no item is selected.
    EXPECT_EQ(PortList()->currentIndex(), -1);
}

TEST_F(WindowOverUdev, ListsAndSelectsATq73PresentAtStart) {
    ASSERT_TRUE(m_testbed.Plug(FakeDevice::SerialPort));
    ASSERT_TRUE(m_testbed.Plug(FakeDevice::Tq73));
    OpenWindow();
    // The TQ-73 is listed first and is selected, even though it was plugged in after the serial
    // port.
    EXPECT_EQ(Ports(), (QStringList{kTq73, kSerialPort}));
    EXPECT_TRUE(PortList()->isEnabled());
    EXPECT_EQ(PortList()->currentText(), kTq73);
}

TEST_F(WindowOverUdev, FollowsThePortsBeingPluggedInAndRemoved) {
    ASSERT_TRUE(m_testbed.Plug(FakeDevice::SerialPort));
    OpenWindow();
    // No wait is needed here, because a port present when the window opens is listed at once.
    ASSERT_EQ(Ports(), QStringList{kSerialPort});

    ASSERT_TRUE(m_testbed.Plug(FakeDevice::Tq73));
    EXPECT_TRUE(WaitForPorts({kTq73, kSerialPort})) << Ports().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(PortList()->currentText(), kTq73);

    m_testbed.Unplug(FakeDevice::Tq73);
    EXPECT_TRUE(WaitForPorts({kSerialPort})) << Ports().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(PortList()->currentText(), kSerialPort);

    m_testbed.Unplug(FakeDevice::SerialPort);
    EXPECT_TRUE(WaitForPorts({})) << Ports().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(PortList()->isEnabled());
}

struct ChangeCase {
    const char* name;
    DeviceChange change;
    bool refreshes;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceChangeTest : public WindowOverUdev, public ::testing::WithParamInterface<ChangeCase> {};

// The testbed's own events are left pending: only the notification under test reaches the window.
TEST_P(DeviceChangeTest, RefreshesTheListOnPortArrivalAndRemovalOnly) {
    OpenWindow();
    ASSERT_TRUE(m_testbed.Plug(FakeDevice::Tq73));
    m_dialog->Dlg().OnDeviceChange(GetParam().change.event, GetParam().change.deviceType);
    // Since the udev event is still pending, the list shows the TQ-73 only if this notification
    // made the window enumerate again.
    EXPECT_EQ(Ports(), GetParam().refreshes ? QStringList{kTq73} : QStringList());
}

// These carry Win32's values for the same names and give notifications the window must ignore: a
// query before removal, and a volume rather than a port.
constexpr std::uint32_t DBT_DEVICEQUERYREMOVE = 0x8001;
constexpr std::uint32_t DBT_DEVTYP_VOLUME = 2;

INSTANTIATE_TEST_SUITE_P(
    Notifications, DeviceChangeTest,
    ::testing::Values(ChangeCase{"PortArrival", {kDbtDeviceArrival, kDbtDevTypPort}, true},
                      ChangeCase{"PortRemoval", {kDbtDeviceRemoveComplete, kDbtDevTypPort}, true},
                      ChangeCase{"VolumeArrival", {kDbtDeviceArrival, DBT_DEVTYP_VOLUME}, false},
                      ChangeCase{"VolumeRemoval", {kDbtDeviceRemoveComplete, DBT_DEVTYP_VOLUME}, false},
                      ChangeCase{"PortQueryRemove", {DBT_DEVICEQUERYREMOVE, kDbtDevTypPort}, false}),
    CaseName());

} // namespace
