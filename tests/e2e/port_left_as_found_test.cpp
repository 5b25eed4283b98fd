// The port may be a console with a login on it: however the window lets go of it, the terminal settings it
// found come back. The terminal is made cooked from the device's side first, as a console is.

#include "tests/e2e/end_to_end.h"

#include "app/window_texts.h"
#include "tests/support/case_name.h"
#include "text/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

struct Departure {
    const char* name;
    // The user reads each message box and presses OK; otherwise nobody closes them.
    bool userClosesBoxes;
    // Connects, or tries to, and lets go of the port in its way.
    std::function<void(class LeftAsFound&)> leave;
    // The window is still there afterwards.
    bool windowStays;
    friend void PrintTo(const Departure& c, std::ostream* os) { *os << c.name; }
};

class LeftAsFound : public EndToEnd, public testing::WithParamInterface<Departure> {
public:
    using EndToEnd::ConnectButton;
    using EndToEnd::device;
    using EndToEnd::SetButton;
    using EndToEnd::WaitFor;

    // Connects, and checks that the window did switch the line discipline off, so that the test can tell.
    void ConnectRaw() {
        ConnectButton()->click();
        ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
        ASSERT_EQ(Terminal().c_lflag & ICANON, 0u);
    }

    termios Terminal() const {
        termios now{};
        EXPECT_EQ(tcgetattr(testbed.MasterFd(FakeDevice::Tq73), &now), 0);
        return now;
    }

protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEnd::SetUp());
        const int master = testbed.MasterFd(FakeDevice::Tq73);
        termios cooked{};
        ASSERT_EQ(tcgetattr(master, &cooked), 0);
        cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        cooked.c_iflag |= ICRNL | IXON;
        cooked.c_oflag |= OPOST | ONLCR;
        ASSERT_EQ(tcsetattr(master, TCSANOW, &cooked), 0);
        m_found = Terminal();
    }

    termios m_found{};
};

TEST_P(LeftAsFound, GetsItsTerminalSettingsBack) {
    const Departure& c = GetParam();
    OpenWindow(c.userClosesBoxes);
    ASSERT_NO_FATAL_FAILURE(c.leave(*this));
    EXPECT_TRUE(WaitFor([&] { return !PortOpen(); })) << "the port is still open";

    const termios now = Terminal();
    EXPECT_EQ(now.c_lflag, m_found.c_lflag);
    EXPECT_EQ(now.c_iflag, m_found.c_iflag);
    EXPECT_EQ(now.c_oflag, m_found.c_oflag);
    EXPECT_EQ(now.c_cflag, m_found.c_cflag);
    EXPECT_EQ(ConnectButton()->window()->isVisible(), c.windowStays);
}

// Sends the program SIGTERM as soon as a message box is open, and leaves the box to the window.
void EndTheProgramOnceAMessageBoxIsOpen(QObject* owner) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr) {
            poll->stop();
            kill(getpid(), SIGTERM);
        }
    });
    poll->start(10);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeftAsFound,
    testing::Values(Departure{"Disconnect", true,
                              [](LeftAsFound& t) {
                                  t.ConnectRaw();
                                  t.ConnectButton()->click();
                              },
                              true},
                    Departure{"FailedLoad", true,
                              [](LeftAsFound& t) {
                                  t.device.SetFaults({.silent = true});
                                  t.ConnectButton()->click();
                                  EXPECT_EQ(t.ConnectButton()->text(), msg::kCaptionConnect);
                              },
                              true},
                    Departure{"EscapeWhileConnected", true,
                              [](LeftAsFound& t) {
                                  t.ConnectRaw();
                                  QTest::keyClick(t.ConnectButton(), Qt::Key_Escape);
                              },
                              false},
                    Departure{"SigtermWhileConnected", true,
                              [](LeftAsFound& t) {
                                  t.ConnectRaw();
                                  kill(getpid(), SIGTERM);
                                  EXPECT_TRUE(t.WaitFor([&] { return !t.ConnectButton()->window()->isVisible(); }));
                              },
                              false},
                    Departure{"SigtermWhileAMessageBoxIsOpen", false,
                              [](LeftAsFound& t) {
                                  t.ConnectRaw();
                                  t.device.SetFaults({.silent = true});
                                  EndTheProgramOnceAMessageBoxIsOpen(t.ConnectButton()->window());
                                  // Returns only once the box is closed: by the signal, as nobody else does.
                                  t.SetButton()->click();
                                  EXPECT_TRUE(t.WaitFor([&] { return !t.ConnectButton()->window()->isVisible(); }));
                                  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                              },
                              false}),
    CaseName());

} // namespace
