// tq73ctl on a port it cannot open, in a umockdev testbed: it says why and what to do. The port is held by
// another program, or the node belongs to a group the user is not in; the program and its holder run as an
// ordinary user through setpriv where the case needs it, which needs root.

#include "sim/device.h"
#include "sim/server.h"
#include "testbed/testbed.h"
#include "tests/cli/tq73ctl_run.h"
#include "tests/support/case_name.h"
#include "tests/support/port_holder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <optional>
#include <unistd.h>

namespace {

using testing::HasSubstr;

enum class As {
    Self,            // the test's own user
    OrdinaryInGroup, // nobody, in the group the node belongs to (dialout)
    OrdinaryOutside, // nobody, in no group of the node
};

// The command that runs a program as the user; nothing for the test's own user.
std::vector<std::string> Runner(As as) {
    if (as == As::Self) {
        return {};
    }
    return {SETPRIV_PATH, "--reuid=nobody", "--regid=nogroup",
            as == As::OrdinaryInGroup ? "--groups=dialout" : "--clear-groups", "--"};
}

Outcome RunTq73ctlAs(As as, const std::vector<std::string>& args) {
    std::vector<std::string> line = Runner(as);
    line.push_back(TQ73CTL_PATH);
    line.insert(line.end(), args.begin(), args.end());
    ChildProgram program(line.front(), {line.begin() + 1, line.end()});
    const int status = program.Wait(std::chrono::seconds(20));
    return {status, program.Output(), program.ErrorOutput()};
}

const std::string kRefused = "tq73ctl: 指定のCOMポートに接続できませんでした。\ncode: ";

std::string HeldBy(pid_t pid) {
    return "/dev/ttyACM0 is held by hold-port (pid " + std::to_string(pid) + "): close that program, then try again";
}

class RefusedOpen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::Active()) << "run under testbed/umockdev-run";
        ASSERT_TRUE(testbed.Plug(FakeDevice::Tq73));
        server.emplace(device, testbed.MasterFd(FakeDevice::Tq73));
    }

    // Acting as another user needs root; without it the test is skipped.
    void NeedRoot() {
        if (geteuid() != 0) {
            GTEST_SKIP() << "acting as another user needs root";
        }
        const group* dialout = getgrnam("dialout");
        ASSERT_NE(dialout, nullptr);
        ASSERT_TRUE(testbed.GiveNodeToGroup(FakeDevice::Tq73, dialout->gr_gid));
    }

    Testbed testbed;
    tq73sim::Device device;
    std::optional<tq73sim::Server> server;
};

// A lock (as pyserial's exclusive mode and TQ-73set take one) names its holder to everyone.
TEST_F(RefusedOpen, ByALockNamesTheProgramThatHoldsIt) {
    const PortHolder holder("/dev/ttyACM0", PortHolder::How::Lock);
    ASSERT_TRUE(holder.holds());
    const Outcome run = RunTq73ctl({"get"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, kRefused + std::to_string(EWOULDBLOCK) + "\ntq73ctl: " + std::strerror(EWOULDBLOCK) +
                           "\ntq73ctl: " + HeldBy(holder.pid()) + "\n");
    EXPECT_TRUE(device.transcript().empty());
}

// The probes give the advice on the port's line, after the refusal.
TEST_F(RefusedOpen, ByALockNamesTheHolderOnTheLinesOfProbeAndApplyToAll) {
    const PortHolder holder("/dev/ttyACM0", PortHolder::How::Lock);
    ASSERT_TRUE(holder.holds());
    const std::string advice = "; " + HeldBy(holder.pid()) + "\n";
    const Outcome listed = RunTq73ctl({"list", "--probe"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("in use by another program: "));
    EXPECT_THAT(listed.out, HasSubstr(advice));
    const TempFile file(R"({"format":"tq73ctl","version":1,"a":{"rate":"19200"}})");
    const Outcome applied = RunTq73ctl({"apply", "--all", file.path()});
    EXPECT_EQ(applied.status, 5);
    EXPECT_THAT(applied.out, HasSubstr("failed (5): "));
    EXPECT_THAT(applied.out, HasSubstr(advice));
    EXPECT_TRUE(device.transcript().empty());
}

struct HeldCase {
    const char* name;
    PortHolder::How how;
    As holder;
    // What the last line of the refusal says; {pid} stands for the holder's.
    std::string advice;
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

class HeldPorts : public RefusedOpen, public testing::WithParamInterface<HeldCase> {};

// An ordinary user is kept out of a terminal in exclusive mode. Its holder shows through /proc when it is the
// user's own process; another user's holder shows only through a lock.
TEST_P(HeldPorts, NameTheHolderWhenTheUserMaySeeIt) {
    const HeldCase& c = GetParam();
    NeedRoot();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const PortHolder holder("/dev/ttyACM0", c.how, Runner(c.holder));
    ASSERT_TRUE(holder.holds());
    const Outcome run = RunTq73ctlAs(As::OrdinaryInGroup, {"get", "-p", "ttyACM0"});
    EXPECT_EQ(run.status, 5);
    std::string advice = c.advice;
    if (const std::size_t at = advice.find("{pid}"); at != std::string::npos) {
        advice.replace(at, 5, std::to_string(holder.pid()));
    }
    EXPECT_THAT(run.err, testing::EndsWith("\ntq73ctl: " + advice + "\n"));
    EXPECT_TRUE(device.transcript().empty());
}

const std::string kNotSeen = "another program holds /dev/ttyACM0 (usually ModemManager, which probes new serial "
                             "ports, or a terminal program): sudo fuser -v /dev/ttyACM0 names it";
const std::string kHeldByHoldPort = "/dev/ttyACM0 is held by hold-port (pid {pid}): close that program, then try again";

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldPorts,
    testing::Values(HeldCase{"ExclusiveByTheSameUser", PortHolder::How::Exclusive, As::OrdinaryInGroup,
                             kHeldByHoldPort},
                    HeldCase{"ExclusiveByAnotherUser", PortHolder::How::Exclusive, As::Self, kNotSeen},
                    HeldCase{"LockByAnotherUser", PortHolder::How::Lock, As::Self, kHeldByHoldPort}),
    CaseName());

TEST_F(RefusedOpen, ForWantOfTheGroupNamesTheGroup) {
    NeedRoot();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const Outcome run = RunTq73ctlAs(As::OrdinaryOutside, {"get", "-p", "ttyACM0"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, kRefused + std::to_string(EACCES) + "\ntq73ctl: " + std::strerror(EACCES) +
                           "\ntq73ctl: /dev/ttyACM0 belongs to group dialout, which you are not in: sudo usermod "
                           "-aG dialout $USER, then log in again\n");
    EXPECT_TRUE(device.transcript().empty());
}

} // namespace
