/*
 * These tests check DeviceLink's OpenPort and ClosePort against a pseudo-terminal pair. A failed
 * open reports the system's error code and leaves the link ready for another try, and a port held
 * by one link refuses the next. Closing frees the port at once, and a new open reads none of the
 * bytes that arrived before it. The CookedPort fixture hands over a terminal in cooked mode and
 * checks that opening makes it raw without touching speed or framing. As root, it also checks that
 * closing restores the saved settings and drops exclusive mode. Replies come from
 * AnswerNextCommand threads writing on the pseudo-terminal's other side.
 */
#include "link/device_link.h"

#include "tests/support/exchanges.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recording_reporter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The pair is made first only so that, after the failure, the same link has a real port to prove
// it can still open.
TEST(OpenPort, AMissingPortReportsTheSystemsCodeAndAllowsAnotherAttempt) {
    PtyPair pty;
    RecordingReporter reporter;
    DeviceLink link{reporter};
    EXPECT_EQ(link.OpenPort("ttyNoSuchPort9"), kResultFail);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{OpenFailed(ENOENT)});
    EXPECT_FALSE(link.IsConnected());

    EXPECT_EQ(link.OpenPort(pty.Port()), kResultOk);
    EXPECT_TRUE(link.IsConnected());
}

// Two pipes order the processes. The child opens the port and reports 'y' or 'n' on ready, then
// blocks on release until the parent closes its write end. Only then does the child close the port
// and exit.
TEST(OpenPort, APortHeldByAnotherProcessCannotBeOpened) {
    PtyPair pty;
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(release[1]); // so that the parent's close is the end of the pipe
        RecordingReporter quiet;
        DeviceLink other{quiet};
        const char opened = other.OpenPort(pty.Port()) == kResultOk ? 'y' : 'n';
        (void)!write(ready[1], &opened, 1);
        char byte;
        (void)!read(release[0], &byte, 1);
        other.ClosePort();
        _exit(0);
    }
    char opened = 0;
    // The parent blocks until the child has tried, so the refusal below is tested against a port
    // that is really held.
    ASSERT_EQ(read(ready[0], &opened, 1), 1);
    ASSERT_EQ(opened, 'y');

    RecordingReporter reporter;
    DeviceLink link{reporter};
    EXPECT_EQ(link.OpenPort(pty.Port()), kResultFail);
    // The terminal's exclusive mode keeps out everybody but root; the lock keeps out root too.
    EXPECT_EQ(reporter.messages, std::vector<std::string>{OpenFailed(geteuid() == 0 ? EWOULDBLOCK : EBUSY)});

    // Closing the last write end gives the child end-of-file. Waiting for it to exit makes sure
    // the port is released before the reopen.
    close(release[1]);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(link.OpenPort(pty.Port()), kResultOk) << "the port is free once its holder is gone";
    // release[1] was already closed above, so it is left out here.
    for (int fd : {ready[0], ready[1], release[0]}) {
        close(fd);
    }
}

TEST(OpenPort, ClosingReleasesThePortAtOnce) {
    PtyPair pty;
    RecordingReporter reporter;
    DeviceLink first{reporter};
    DeviceLink second{reporter};
    ASSERT_EQ(first.OpenPort(pty.Port()), kResultOk);
    first.ClosePort();
    EXPECT_FALSE(first.IsConnected());
    EXPECT_EQ(second.OpenPort(pty.Port()), kResultOk);
    EXPECT_TRUE(reporter.messages.empty());
}

// The first reply's LF after its CR is left unread, and "OKlate\r" arrives while no link is open.
// Only if opening discards both does the next read give "fresh".
TEST(OpenPort, ANewConnectionReadsNothingThatArrivedBeforeIt) {
    PtyPair pty;
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    ReplyBuffer reply{};
    {
        // The jthread joins at the end of the block, so the answer has been written before
        // ClosePort runs.
        const std::jthread answer = AnswerNextCommand(pty, "OKfirst\r\n");
        ASSERT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
    }
    link.ClosePort();
    pty.WriteToHost("OKlate\r");

    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    const std::jthread answer = AnswerNextCommand(pty, "OKfresh\r");
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
    EXPECT_EQ(Payload(reply), "fresh") << "neither the LF left over nor the late reply";
    EXPECT_TRUE(reporter.messages.empty());
}

// A terminal made cooked, echoing and translating, at 1200 bps with two stop bits, as a system might hand it
// over (a console with a login on it). A pseudo-terminal keeps only some of the line settings, so the tests
// compare with what it kept: `found`.
class CookedPort : public testing::Test {
protected:
    // CSIZE is cleared before CS7 because the data size is a multi-bit field: OR-ing CS7 onto CS8
    // would leave CS8. The attributes are read back into `found` because the pseudo-terminal drops
    // some of what was set.
    void SetUp() override {
        termios cooked{};
        ASSERT_EQ(tcgetattr(pty.Master(), &cooked), 0);
        cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        cooked.c_iflag |= ICRNL | IXON;
        cooked.c_oflag |= OPOST | ONLCR;
        cooked.c_cflag = (cooked.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB | CSTOPB;
        cfsetspeed(&cooked, B1200);
        ASSERT_EQ(tcsetattr(pty.Master(), TCSANOW, &cooked), 0);
        ASSERT_EQ(tcgetattr(pty.Master(), &found), 0);
    }

    // This uses EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
    // returns a value.
    termios Now() const {
        termios now{};
        EXPECT_EQ(tcgetattr(pty.Master(), &now), 0);
        return now;
    }

    PtyPair pty;
    termios found{};
    RecordingReporter reporter;
    DeviceLink link{reporter};
};

TEST_F(CookedPort, OpeningSwitchesOffTheLineDisciplineAndLeavesTheLineSettingsAlone) {
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);

    // A CR arrives as a CR (no CR-to-NL, no waiting for a line), and nothing is echoed back.
    std::string command;
    ReplyBuffer reply{};
    {
        const std::jthread answer = AnswerNextCommand(pty, "OKraw\r", &command);
        EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
    }
    EXPECT_EQ(Payload(reply), "raw");
    EXPECT_EQ(command, "GINF\r");
    // An echo of the command would show up here as bytes on the device side.
    EXPECT_EQ(pty.ReadFromHost(50), "");

    const termios now = Now();
    EXPECT_EQ(cfgetospeed(&now), static_cast<speed_t>(B1200));
    // Only the speed and framing bits are compared. The local, input and output flags are the ones
    // opening is meant to change.
    const tcflag_t lineSettings = CBAUD | CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
    EXPECT_EQ(now.c_cflag & lineSettings, found.c_cflag & lineSettings);
}

// Whether the terminal lets only its present opener in, asked through a descriptor of its own (root may
// open an exclusive terminal).
bool IsExclusive(const PtyPair& pty) {
    // A separate descriptor is used, and O_NONBLOCK keeps the open from waiting on the line. If
    // the open is refused, exclusive stays -1 and the answer is false.
    const int fd = ::open(("/dev/" + pty.Port()).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int exclusive = -1;
    if (fd >= 0) {
        ioctl(fd, TIOCGEXCL, &exclusive);
        ::close(fd);
    }
    return exclusive == 1;
}

TEST_F(CookedPort, ClosingLeavesThePortAsItWasFound) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can open an exclusive terminal to look at it";
    }
    ASSERT_EQ(link.OpenPort(pty.Port()), kResultOk);
    // This precondition proves that opening changed the mode, so the equalities below show a
    // restore rather than nothing having happened.
    ASSERT_NE(Now().c_lflag & ICANON, found.c_lflag & ICANON);
    ASSERT_TRUE(IsExclusive(pty));
    link.ClosePort();

    const termios now = Now();
    EXPECT_EQ(now.c_lflag, found.c_lflag);
    EXPECT_EQ(now.c_iflag, found.c_iflag);
    EXPECT_EQ(now.c_oflag, found.c_oflag);
    EXPECT_EQ(now.c_cflag, found.c_cflag);
    EXPECT_EQ(now.c_cc[VMIN], found.c_cc[VMIN]);
    EXPECT_EQ(now.c_cc[VTIME], found.c_cc[VTIME]);
    EXPECT_FALSE(IsExclusive(pty));
}

TEST_F(CookedPort, AnOpenThatFailsLeavesTheOtherOpenersExclusivity) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can open an exclusive terminal to look at it";
    }
    DeviceLink holder{reporter};
    ASSERT_EQ(holder.OpenPort(pty.Port()), kResultOk);
    // The failing open must not clear the holder's exclusive mode or put back the cooked settings
    // it found.
    EXPECT_EQ(link.OpenPort(pty.Port()), kResultFail);
    EXPECT_TRUE(IsExclusive(pty));
    EXPECT_EQ(Now().c_lflag & ICANON, 0u) << "the holder's raw mode stays";
}

} // namespace
