// The advice on a refused open, chosen from facts: a line of the kernel's list of locks read, and the sentence
// each set of facts leads to.

#include "link/open_advice_text.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// One line of the kernel's lock list, with the FileLock it must parse to, or nullopt where the
// line must yield no lock.
struct LockLineCase {
    const char* line;
    std::optional<FileLock> lock;
};

// The fields are read from the holder's pid onward, and the device field must have three parts. In
// the case "fe:0a:408224", the two hexadecimal numbers give major 0xfe (254) and minor 0x0a (10),
// and 408224 is taken as the decimal inode. A line is refused if it is empty, ends after the pid,
// has a non-numeric pid, or has a two-part device field. It is also refused for a non-hex digit,
// junk after the inode, an inode too large for 64 bits, or no leading ordinal.
TEST(ProcLocks, ALineNamesTheHolderAndTheFileOrNothing) {
    // The FileLock fields run pid, major, minor, inode. A pid of -1 and a three-digit major
    // (0x103) must still parse.
    const LockLineCase cases[] = {
        {"1: FLOCK  ADVISORY  WRITE 4321 00:19:5 0 EOF", FileLock{4321, 0x00, 0x19, 5}},
        // The device numbers are hexadecimal, the inode decimal.
        {"12: POSIX  ADVISORY  WRITE 8727 fe:0a:408224 0 EOF", FileLock{8727, 0xfe, 0x0a, 408224}},
        {"3: OFDLCK ADVISORY  READ  -1 00:05:1234 0 EOF", FileLock{-1, 0x00, 0x05, 1234}},
        {"4: LEASE  ACTIVE    READ  77 103:02:99999999999 0 EOF", FileLock{77, 0x103, 0x02, 99999999999ull}},
        // A waiter holds nothing.
        {"1: -> FLOCK  ADVISORY  WRITE 999 00:19:5 0 EOF", std::nullopt},
        {"", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE 4321", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE x 00:19:5 0 EOF", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE 4321 00:19 0 EOF", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE 4321 0g:19:5 0 EOF", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE 4321 00:19:5x 0 EOF", std::nullopt},
        {"1: FLOCK  ADVISORY  WRITE 4321 00:19:99999999999999999999999 0 EOF", std::nullopt},
        {"FLOCK  ADVISORY  WRITE 4321 00:19:5 0 EOF", std::nullopt},
    };
    // Each line is checked on its own, and the line is printed with a failure so the case can be
    // told apart.
    for (const LockLineCase& c : cases) {
        EXPECT_EQ(ParseLockLine(c.line), c.lock) << c.line;
    }
}

// The character-device type bits go into every mode. This is why each expected mode string starts
// with 'c': for example, kNode | 0660 is shown as crw-rw----.
constexpr unsigned kNode = S_IFCHR;

// These are the facts about a node and the exact sentence AccessAdvice must give for them. The
// designated initializers leave the flags that are not named at their defaults.
struct AccessCase {
    const char* name;
    NodeAccess node;
    std::string advice;
    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
};

class AccessAdvices : public testing::TestWithParam<AccessCase> {};

// The advice is a pure function of the facts, so no real device or user account is involved.
TEST_P(AccessAdvices, FollowFromTheNodeAndTheUsersGroups) {
    EXPECT_EQ(AccessAdvice(GetParam().node), GetParam().advice);
}

// This ending is expected whenever the mode bits already let the user read and write. That happens
// through group membership now (0660), through the bits for others (0666), or as the owner (0620
// with ownedByUser). In each of these cases the refusal cannot come from the mode.
const std::string kAclOrPolicy = " lets you open it, yet the system refused: an access control list or a security "
                                 "policy (AppArmor, SELinux, a sandbox) denies it";
// This ending is expected when no joinable group gets both read and write. The cases are 0600,
// 0620 (group write only), or a group that is root's.
const std::string kNoGroup = " lets no group of ordinary users read and write it: a udev rule can give it to one "
                             "(GROUP=\"dialout\", MODE=\"0660\")";

// The cases fix the order in which the facts are weighed. Group membership on the account but not
// yet in this login leads to the next-login advice. No membership at all leads to the usermod
// advice, with a numeric group used as it stands. Root's group never leads to advice to join it,
// but to kNoGroup.
INSTANTIATE_TEST_SUITE_P(
    Facts, AccessAdvices,
    testing::Values(
        AccessCase{"NotInTheGroup",
                   {.path = "/dev/ttyACM0", .mode = kNode | 0660, .group = "dialout"},
                   "/dev/ttyACM0 belongs to group dialout, which you are not in: sudo usermod -aG dialout $USER, "
                   "then log in again"},
        AccessCase{"InTheGroupFromTheNextLogin",
                   {.path = "/dev/ttyUSB1", .mode = kNode | 0660, .group = "uucp", .inGroupAccount = true},
                   "/dev/ttyUSB1 belongs to group uucp, which you joined after this login began: it counts from "
                   "your next login (or in a shell started with newgrp uucp)"},
        AccessCase{"InTheGroupButTheModeShutsItOut",
                   {.path = "/dev/ttyACM0",
                    .mode = kNode | 0600,
                    .group = "dialout",
                    .inGroupNow = true,
                    .inGroupAccount = true},
                   "/dev/ttyACM0 (crw-------, group dialout)" + kNoGroup},
        AccessCase{"TheGroupMayOnlyWrite",
                   {.path = "/dev/tty3", .mode = kNode | 0620, .group = "tty"},
                   "/dev/tty3 (crw--w----, group tty)" + kNoGroup},
        AccessCase{"RootsGroupIsNoAnswer",
                   {.path = "/dev/ttyS4", .mode = kNode | 0660, .group = "root", .groupIsRoot = true},
                   "/dev/ttyS4 (crw-rw----, group root)" + kNoGroup},
        AccessCase{"AGroupWithoutAName",
                   {.path = "/dev/ttyACM0", .mode = kNode | 0660, .group = "1234"},
                   "/dev/ttyACM0 belongs to group 1234, which you are not in: sudo usermod -aG 1234 $USER, then "
                   "log in again"},
        AccessCase{"InTheGroupAndTheModeLetsIt",
                   {.path = "/dev/ttyACM0", .mode = kNode | 0660, .group = "dialout", .inGroupNow = true},
                   "/dev/ttyACM0 (crw-rw----, group dialout)" + kAclOrPolicy},
        AccessCase{"AnyoneMayOpenIt",
                   {.path = "/dev/ttyACM0", .mode = kNode | 0666, .group = "dialout"},
                   "/dev/ttyACM0 (crw-rw-rw-, group dialout)" + kAclOrPolicy},
        AccessCase{"TheUsersOwn",
                   {.path = "/dev/pts/3", .mode = kNode | 0620, .group = "tty", .ownedByUser = true},
                   "/dev/pts/3 (crw--w----, group tty)" + kAclOrPolicy},
        // Someone else's node that only its owner may read and write.
        AccessCase{"AnotherUsersOwn",
                   {.path = "/dev/pts/3", .mode = kNode | 0600, .group = "tty"},
                   "/dev/pts/3 (crw-------, group tty)" + kNoGroup}),
    CaseName());

// These are the processes holding the port, each a pid with a command name that may be empty, and
// the sentence expected for them.
struct HolderCase {
    const char* name;
    std::vector<HoldingProcess> holders;
    std::string advice;
    friend void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
};

class HolderAdvices : public testing::TestWithParam<HolderCase> {};

// The path is fixed, so each expected sentence can be compared whole.
TEST_P(HolderAdvices, NameWhoHoldsThePortOrHowToFindOut) {
    EXPECT_EQ(HolderAdvice("/dev/ttyACM0", GetParam().holders), GetParam().advice);
}

// The names are joined as "A", "A and B", or "A, B and C", with "close that program" for one and
// "close those programs" for more. An empty command falls back to "pid N", and an empty list gives
// general advice with a command that finds the holder. The expected strings show control bytes
// written as uppercase \xNN escapes (\n becomes \x0A). A two-byte UTF-8 C1 control is written as
// one escape of its code point, so \xc2\x9b becomes \x9B.
INSTANTIATE_TEST_SUITE_P(
    Facts, HolderAdvices,
    testing::Values(
        HolderCase{"NoneSeen",
                   {},
                   "another program holds /dev/ttyACM0 (usually ModemManager, which probes new serial ports, or a "
                   "terminal program): sudo fuser -v /dev/ttyACM0 names it"},
        HolderCase{"One",
                   {{4321, "minicom"}},
                   "/dev/ttyACM0 is held by minicom (pid 4321): close that program, then try again"},
        HolderCase{"Three",
                   {{12, "screen"}, {34, "picocom"}, {56, "python3"}},
                   "/dev/ttyACM0 is held by screen (pid 12), picocom (pid 34) and python3 (pid 56): close those "
                   "programs, then try again"},
        HolderCase{"WithoutACommand",
                   {{7, ""}, {8, "cu"}},
                   "/dev/ttyACM0 is held by pid 7 and cu (pid 8): close those programs, then try again"},
        HolderCase{"ModemManager",
                   {{812, "ModemManager"}},
                   "/dev/ttyACM0 is held by ModemManager (pid 812): close that program, then try again; "
                   "ModemManager lets go once it has probed a new port, and a udev rule with "
                   "ENV{ID_MM_DEVICE_IGNORE}=\"1\" keeps it away from the device"},
        // A process names itself; the name reaches a terminal as text, never as a control sequence.
        HolderCase{"ControlCharactersInAName",
                   {{9, "evil\x1b]0;x\x07\n\x7f"}},
                   "/dev/ttyACM0 is held by evil\\x1B]0;x\\x07\\x0A\\x7F (pid 9): close that program, then try again"},
        // U+009B (CSI) and U+009D (OSC) in UTF-8, which a terminal takes as C1 controls.
        HolderCase{"C1ControlsInAName",
                   {{9, "evil\xc2\x9b"
                        "31m\xc2\x9d"
                        "0;x"}},
                   "/dev/ttyACM0 is held by evil\\x9B31m\\x9D0;x (pid 9): close that program, then try again"}),
    CaseName());

} // namespace
