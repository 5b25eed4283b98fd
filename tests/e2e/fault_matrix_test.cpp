// Every way the device, the system or the user's machine can fail the window, against the load (Connect) and
// the apply (Set), each checked for its message, the state it leaves (whether another program can have the port
// among it) and what went over the wire. The run
// prints the whole matrix as a Markdown table and writes it to fault-matrix.md in the working directory.

#include "tests/e2e/end_to_end.h"

#include "app/window_texts.h"
#include "sim/escaped.h"
#include "tests/support/case_name.h"
#include "tests/support/exchanges.h"
#include "tests/support/load_failure_cases.h"
#include "tests/support/port_holder.h"
#include "tests/support/simulator_options.h"
#include "tests/support/unprivileged_user.h"
#include "text/messages.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

enum class Action { Load, Apply };

const Strings kApply = {"SBRTA,9600,8,N,1,N", "SBRTB,9600,8,N,1,N", "SXCHA,11,13", "SXCHB,11,13"};

class FaultMatrix;

// Makes the fault just before the action; what it returns lives until the action is over.
using Arrange = std::function<std::shared_ptr<void>(FaultMatrix&)>;

// For a fault that tq73-sim's options make: the options the row shows make it.
const Arrange kByItsOptions = nullptr;

struct FaultCase {
    const char* name;
    // How the fault is made, as the table shows it: the simulator's options where they make it.
    const char* fault;
    Action action;
    Arrange arrange;
    Strings messages;
    // Afterwards: connected (caption 切断, panels enabled, firmware shown, port open) or not.
    bool connected;
    Strings commands;
    // Entries of the port list afterwards.
    int listed = 1;
    // Why the case can be made only by root; nothing when anybody can make it.
    const char* needsRoot = nullptr;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// The table, a row a case, in the order the cases ran.
std::vector<std::string>& TableRows() {
    static std::vector<std::string> rows;
    return rows;
}

std::string Cell(std::string text) {
    std::string cell;
    for (const char c : text) {
        if (c == '\n') {
            cell += "\\n";
        } else if (c == '|') {
            cell += "\\|";
        } else {
            cell += c;
        }
    }
    return cell.empty() ? "-" : cell;
}

std::string Joined(const Strings& parts, const char* separator) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += (joined.empty() ? "" : separator) + part;
    }
    return joined;
}

class FaultMatrix : public EndToEnd, public testing::WithParamInterface<FaultCase> {
public:
    // For the faults, which make themselves.
    using EndToEnd::Commands;
    using EndToEnd::device;
    using EndToEnd::PullThePlug;
    using EndToEnd::testbed;

protected:
    void Act(const FaultCase& c) {
        OpenWindow();
        if (c.action == Action::Apply) {
            ConnectButton()->click();
            ASSERT_EQ(ConnectButton()->text(), msg::kCaptionDisconnect);
            device.ClearTranscript();
        }
        {
            std::shared_ptr<void> fault;
            if (c.arrange) {
                fault = c.arrange(*this);
            } else {
                ASSERT_NO_FATAL_FAILURE(Simulate(device, OptionWords(c.fault)));
            }
            (c.action == Action::Load ? ConnectButton() : SetButton())->click();
        }
        // A removal reaches the window through its event loop once the action is over.
        WaitFor([&] { return PortList()->count() == c.listed; });
    }

    // With the fault gone (the device reset and well again, plugged in, the port free), Connect works at once:
    // nothing the fault left behind gets in the way. The table's last column shows how it went.
    std::string ConnectAgain(const FaultCase& c) {
        device.SetFaults({});
        device.SetIdentity({});
        if (c.listed == 0) {
            Plug();
            if (HasFatalFailure()) {
                return "plugged in again, not listed";
            }
        } else {
            ResetDevice();
        }
        if (ConnectButton()->text() == msg::kCaptionDisconnect) {
            ConnectButton()->click();
        }
        ForgetMessages();
        device.ClearTranscript();
        ConnectButton()->click();
        return ConnectButton()->text() == msg::kCaptionDisconnect ? "connects" : Joined(Messages(), " / ");
    }

    // The table's row for the case, up to the last column.
    std::string Row(const FaultCase& c) {
        Strings wire;
        for (const tq73sim::WireLine& line : device.transcript()) {
            const bool received = line.direction == tq73sim::WireLine::Direction::Received;
            wire.push_back((received ? "> " : "< ") + tq73sim::Escaped(line.bytes));
        }
        std::ostringstream row;
        row << "| " << Cell(c.fault) << " | " << (c.action == Action::Load ? "load" : "apply") << " | "
            << Cell(Joined(Messages(), " / ")) << " | " << Cell(ConnectButton()->text().toStdString()) << " | "
            << (PanelsEnabled() ? "enabled" : "disabled") << " | " << Cell(FirmwareText()->text().toStdString())
            << " | " << (PortOpen() ? "open" : "closed") << " | " << PortList()->count() << " | "
            << Cell(Joined(wire, " ")) << " |";
        return row.str();
    }
};

TEST_P(FaultMatrix, LeavesItsMessageStateAndWire) {
    const FaultCase& c = GetParam();
    if (c.needsRoot != nullptr && geteuid() != 0) {
        GTEST_SKIP() << c.needsRoot;
    }
    ASSERT_NO_FATAL_FAILURE(Act(c));
    const std::string row = Row(c);

    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(ConnectButton()->text(), c.connected ? msg::kCaptionDisconnect : msg::kCaptionConnect);
    EXPECT_EQ(PanelsEnabled(), c.connected);
    EXPECT_EQ(FirmwareText()->text(), c.connected ? "Firmware Version 1.23" : "");
    EXPECT_EQ(PortOpen(), c.connected);
    EXPECT_EQ(Commands(), c.commands);
    EXPECT_EQ(PortList()->count(), c.listed);
    if (c.listed > 0) {
        EXPECT_EQ(AnotherProgramCanOpenThePort(), !c.connected) << "the window holds the port while connected only";
    }

    const std::string again = ConnectAgain(c);
    TableRows().push_back(row + " " + Cell(again) + " |");
    EXPECT_EQ(again, "connects");
    EXPECT_EQ(Commands(), kLoad);
}

Arrange Faults(tq73sim::Faults faults) {
    return [faults](FaultMatrix& t) {
        t.device.SetFaults(faults);
        return nullptr;
    };
}

// Unplugs the TQ-73 while its reply to the command `word` is on the wire: the reply is slowed to 100 ms a byte,
// and the plug is pulled a quarter of a second into it.
Arrange UnplugDuring(std::string word) {
    return [word](FaultMatrix& t) {
        t.device.SetFaults({.byteDelay = 100ms});
        auto puller = std::make_shared<std::jthread>([&t, word] {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            const auto received = [&] {
                const Strings commands = t.Commands();
                return std::ranges::any_of(commands, [&](const std::string& line) { return line.starts_with(word); });
            };
            while (!received() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            std::this_thread::sleep_for(250ms);
            t.PullThePlug();
        });
        return std::static_pointer_cast<void>(puller);
    };
}

gid_t Group(const char* name) {
    const group* entry = getgrnam(name);
    return entry != nullptr ? entry->gr_gid : 65534;
}

uid_t User(const char* name) {
    const passwd* entry = getpwnam(name);
    return entry != nullptr ? entry->pw_uid : 65534;
}

// The window acts as an ordinary user, in the "dialout" group that the node belongs to or not.
std::shared_ptr<void> AsUser(FaultMatrix& t, bool inGroup) {
    EXPECT_TRUE(t.testbed.GiveNodeToGroup(FakeDevice::Tq73, Group("dialout")));
    auto user = std::make_shared<UnprivilegedUser>(User("nobody"), inGroup ? Group("dialout") : Group("nogroup"));
    EXPECT_TRUE(user->active()) << "dropping privileges needs root";
    return user;
}

Arrange UserOutsideTheGroup() {
    return [](FaultMatrix& t) { return AsUser(t, false); };
}

// Another program holds the port; with Exclusive, the window acts as a user of the port's group, whom a
// terminal's exclusive mode keeps out (root passes it).
Arrange HeldByAnotherProgram(PortHolder::How how) {
    return [how](FaultMatrix& t) -> std::shared_ptr<void> {
        auto holder = std::make_shared<PortHolder>("/dev/ttyACM0", how);
        EXPECT_TRUE(holder->holds());
        if (how == PortHolder::How::Lock) {
            return holder;
        }
        auto user = AsUser(t, true);
        return std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(holder, user);
    };
}

constexpr const char* kHangUpNeedsRoot = "hanging up a terminal, as an unplug does, needs root (CAP_SYS_ADMIN)";
constexpr const char* kActingAsAnotherUserNeedsRoot = "acting as another user needs root";

const std::string kNothing = msg::kNothingReceived;
const std::string kUnsupported = msg::kUnsupportedDevice;
const std::string kApplied = msg::kSettingsApplied;

// The ways to fail a load that only the window meets, around the device's ways that every layer shares
// (kLoadFailureCases).
std::vector<FaultCase> LoadCases() {
    std::vector<FaultCase> cases = {
        {"None", "none", Action::Load, Faults({}), {}, true, kLoad},
        {"SlowBytes", "--byte-delay 20", Action::Load, kByItsOptions, {}, true, kLoad},
        {"TooSlowBytes", "--byte-delay 600", Action::Load, kByItsOptions, {kNothing}, false, {"GINF"}},
        {"TrailingLf", "--trailing-lf", Action::Load, kByItsOptions, {}, true, kLoad},
        {"TrailingLfSlowBytes", "--trailing-lf --byte-delay 20", Action::Load, kByItsOptions, {}, true, kLoad},
        {"LateGbrta", "--late GBRTA=800", Action::Load, kByItsOptions, {kNothing}, false, First(kLoad, 2)},
        {"LowerCaseOk",
         "GINF answered \"Ok\" (library only)",
         Action::Load,
         Faults({.replies = {{"GINF", "Ok"}}}),
         {ExchangeFailed(369)},
         false,
         First(kLoad, 1)},
    };
    for (const LoadFailureCase& c : kLoadFailureCases) {
        cases.push_back({c.name, c.options, Action::Load, kByItsOptions, {c.report.text}, false, First(kLoad, c.sent)});
    }
    cases.insert(cases.end(), {
                                  {"UnpluggedMidReply",
                                   "unplugged during the reply to GBRTA",
                                   Action::Load,
                                   UnplugDuring("GBRTA"),
                                   {ExchangeFailed(EIO)},
                                   false,
                                   First(kLoad, 2),
                                   0,
                                   kHangUpNeedsRoot},
                                  {"LockedByAnotherProgram",
                                   "another program holds the port (flock)",
                                   Action::Load,
                                   HeldByAnotherProgram(PortHolder::How::Lock),
                                   {OpenFailed(EWOULDBLOCK)},
                                   false,
                                   {}},
                                  {"ExclusiveInAnotherProgram",
                                   "another program holds the port (TIOCEXCL); user in dialout",
                                   Action::Load,
                                   HeldByAnotherProgram(PortHolder::How::Exclusive),
                                   {OpenFailed(EBUSY)},
                                   false,
                                   {},
                                   1,
                                   kActingAsAnotherUserNeedsRoot},
                                  {"NoPermission",
                                   "node root:dialout 0660; user not in dialout",
                                   Action::Load,
                                   UserOutsideTheGroup(),
                                   {OpenFailed(EACCES)},
                                   false,
                                   {},
                                   1,
                                   kActingAsAnotherUserNeedsRoot},
                              });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Load, FaultMatrix, testing::ValuesIn(LoadCases()), CaseName());

INSTANTIATE_TEST_SUITE_P(
    Apply, FaultMatrix,
    testing::Values(
        FaultCase{"None", "none", Action::Apply, Faults({}), {kApplied}, true, kApply},
        FaultCase{"Silent", "--silent", Action::Apply, kByItsOptions, {kNothing}, true, First(kApply, 1)},
        FaultCase{"SlowBytes", "--byte-delay 20", Action::Apply, kByItsOptions, {kApplied}, true, kApply},
        FaultCase{"TooSlowBytes", "--byte-delay 600", Action::Apply, kByItsOptions, {kNothing}, true, First(kApply, 1)},
        FaultCase{"OtherModel", "--model TQ-74", Action::Apply, kByItsOptions, {kApplied}, true, kApply},
        FaultCase{"ErrorOnSbrta",
                  "--error SBRTA=03",
                  Action::Apply,
                  kByItsOptions,
                  {ExchangeFailed(3)},
                  true,
                  First(kApply, 1)},
        FaultCase{"ErrorOnSbrtb",
                  "--error SBRTB=09",
                  Action::Apply,
                  kByItsOptions,
                  {ExchangeFailed(9)},
                  true,
                  First(kApply, 2)},
        FaultCase{"ErrorOnSxcha",
                  "--error SXCHA=08",
                  Action::Apply,
                  kByItsOptions,
                  {ExchangeFailed(8)},
                  true,
                  First(kApply, 3)},
        FaultCase{"ErrorOnSxchb", "--error SXCHB=02", Action::Apply, kByItsOptions, {ExchangeFailed(2)}, true, kApply},
        FaultCase{"TrailingLf", "--trailing-lf", Action::Apply, kByItsOptions, {kApplied}, true, kApply},
        FaultCase{"TrailingLfSlowBytes",
                  "--trailing-lf --byte-delay 20",
                  Action::Apply,
                  kByItsOptions,
                  {kApplied},
                  true,
                  kApply},
        FaultCase{"LateSbrta", "--late SBRTA=800", Action::Apply, kByItsOptions, {kNothing}, true, First(kApply, 1)},
        FaultCase{
            "LongReply", "--long-reply", Action::Apply, kByItsOptions, {ExchangeFailed(1002)}, true, First(kApply, 1)},
        FaultCase{"ShortSbrta", "--short-reply SBRTA", Action::Apply, kByItsOptions, {kUnsupported}, true, kApply},
        FaultCase{"ShortSbrtb", "--short-reply SBRTB", Action::Apply, kByItsOptions, {kUnsupported}, true, kApply},
        FaultCase{"ShortSxcha", "--short-reply SXCHA", Action::Apply, kByItsOptions, {kApplied}, true, kApply},
        FaultCase{"OneByteLine",
                  "SXCHB answered \"5\" (library only)",
                  Action::Apply,
                  Faults({.replies = {{"SXCHB", "5"}}}),
                  {ExchangeFailed(2)},
                  true,
                  kApply},
        FaultCase{"UnpluggedMidReply",
                  "unplugged during the reply to SBRTB",
                  Action::Apply,
                  UnplugDuring("SBRTB"),
                  {ExchangeFailed(EIO)},
                  false,
                  First(kApply, 2),
                  0,
                  kHangUpNeedsRoot}),
    CaseName());

// Prints the table once every case has run.
class PrintTable : public testing::Environment {
public:
    void TearDown() override {
        std::ostringstream table;
        table << "| Fault | Action | Message | Caption | Panels | Firmware line | Port | Listed | Wire (device's side) "
                 "| Connect again |\n"
              << "|---|---|---|---|---|---|---|---|---|---|\n";
        for (const std::string& row : TableRows()) {
            table << row << '\n';
        }
        std::cout << table.str();
        std::ofstream("fault-matrix.md") << table.str();
    }
};

const testing::Environment* const kPrintTable = testing::AddGlobalTestEnvironment(new PrintTable);

} // namespace
