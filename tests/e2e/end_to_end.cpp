/*
 * Implements the EndToEnd fixture: a testbed of fake devices, a server that answers for the
 * simulated device on the TQ-73 fake's master descriptor, and the real DialogWindow. SetUp plugs
 * the TQ-73 and starts its server before any test opens the window. Plug and Unplug change the
 * testbed, then pump Qt events until the window's port list shows the change. Widgets are found by
 * object names that are the control ids, or by their position in MainWindowTemplate. TearDown
 * destroys the window before the server.
 */
#include "tests/e2e/end_to_end.h"

#include "app/window_template.h"
#include "link/device_link.h"

#include "tests/support/commands_received.h"
#include "tests/support/process_usage.h"
#include "tests/support/recording_reporter.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <stdlib.h>
#include <thread>

void EndToEnd::SetUp() {
    // The fake devices exist only when the tests run inside the testbed.
    ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
    ASSERT_TRUE(testbed.Plug(FakeDevice::Tq73));
    ResetDevice();
}

void EndToEnd::TearDown() {
    // The window goes first, so the server is still there while the window closes.
    m_window.reset();
    m_server.reset();
}

void EndToEnd::OpenWindow(bool userClosesBoxes) {
    if (userClosesBoxes) {
        // Message boxes are caught only when m_user exists; without it, Messages is always empty
        // and WhileNextMessageBoxIsOpen cannot be used.
        m_user.emplace();
    }
    m_window = std::make_unique<DialogWindow>();
    m_window->show();
}

void EndToEnd::Plug(FakeDevice fake) {
    const int before = PortList()->count();
    ASSERT_TRUE(testbed.Plug(fake));
    // A newly plugged TQ-73 needs a server on its new master descriptor.
    if (fake == FakeDevice::Tq73) {
        ResetDevice();
    }
    // The count is taken before plugging, so the wait ends only once the arrival has reached the
    // window.
    ASSERT_TRUE(WaitFor([&] { return PortList()->count() > before; })) << "the arrival did not reach the window";
}

void EndToEnd::Unplug(FakeDevice fake) {
    const int before = PortList()->count();
    if (fake == FakeDevice::Tq73) {
        // The server stops before the TQ-73 is removed from the testbed.
        PullThePlug();
    } else {
        testbed.Unplug(fake);
    }
    ASSERT_TRUE(WaitFor([&] { return PortList()->count() < before; })) << "the removal did not reach the window";
}

void EndToEnd::PullThePlug() {
    m_server.reset();
    testbed.Unplug(FakeDevice::Tq73);
}

void EndToEnd::ResetDevice() {
    // The server that was serving stops before the new one starts.
    m_server.emplace(device, testbed.MasterFd(FakeDevice::Tq73));
}

bool EndToEnd::WaitFor(const std::function<bool()>& done) {
    // Waits up to 5 s; each round processes events for up to 20 ms, then sleeps 5 ms, and returns
    // false once the deadline has passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void EndToEnd::WhileNextMessageBoxIsOpen(std::function<void()> action) {
    m_user->WhileNextBoxIsOpen(std::move(action));
}

std::vector<std::string> EndToEnd::Messages() const {
    std::vector<std::string> texts;
    if (m_user) {
        for (const CaughtBox& box : m_user->Boxes()) {
            texts.push_back(box.text.toStdString());
        }
    }
    return texts;
}

void EndToEnd::ForgetMessages() {
    if (m_user) {
        m_user->ForgetBoxes();
    }
}

QWidget* EndToEnd::Item(int id) const {
    // The window's Controls are indexed like the template's controls, so the template position of
    // an id finds its widget.
    const std::span<const ControlTemplate> controls = MainWindowTemplate().controls;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        if (controls[index].id == id) {
            return m_window->Controls()[index];
        }
    }
    ADD_FAILURE() << "no item " << id << " in the window template";
    return nullptr;
}

QPushButton* EndToEnd::ConnectButton() const {
    // Object names are control ids as text: 1001 is Connect, 1033 is Set, 1000 is the port list
    // and 1002 is the firmware line.
    return m_window->findChild<QPushButton*>("1001");
}
QPushButton* EndToEnd::SetButton() const {
    return m_window->findChild<QPushButton*>("1033");
}
QComboBox* EndToEnd::PortList() const {
    return m_window->findChild<QComboBox*>("1000");
}
QLabel* EndToEnd::FirmwareText() const {
    return m_window->findChild<QLabel*>("1002");
}

bool EndToEnd::PanelsEnabled() const {
    // Samples the Set button and a few controls of each panel; every one must be enabled.
    bool enabled = SetButton()->isEnabled();
    for (int p = 0; p < 2; ++p) {
        enabled = enabled && Panel(p).rate->isEnabled() && Panel(p).xon->isEnabled() &&
                  Panel(p).parity[2]->isEnabled() && Panel(p).labels[0]->isEnabled();
    }
    return enabled;
}

std::vector<std::string> EndToEnd::Commands() const {
    return CommandsReceived(device.transcript());
}

bool EndToEnd::PortOpen() const {
    char terminal[64];
    // ptsname_r gives the terminal path of the TQ-73's master; the port counts as open when any of
    // this process's open descriptors points to that path.
    if (ptsname_r(testbed.MasterFd(FakeDevice::Tq73), terminal, sizeof terminal) != 0) {
        return false;
    }
    return std::ranges::any_of(OpenDescriptors(),
                               [&](const auto& descriptor) { return descriptor.second == terminal; });
}

bool EndToEnd::AnotherProgramCanOpenThePort() {
    RecordingReporter quiet;
    DeviceLink other{quiet};
    // Opening succeeds only if the window does not hold the port exclusively; the quiet reporter
    // collects this link's failure reports.
    return other.OpenPort("ttyACM0") == kResultOk;
}
