#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The advice on a refused open, chosen from facts that the system part gathers, so that the choice can be
// tried without a system.

// What this user may learn about a device node that the system refused to open for want of permission.
struct NodeAccess {
    std::string path;            // /dev/ttyACM0
    unsigned mode = 0;           // the node's type and permission bits, as stat gives them
    std::string group;           // the node's group by name, or by number when it has no name
    bool groupIsRoot = false;    // group 0, which is no group to put a user in
    bool ownedByUser = false;    // the node belongs to this user
    bool inGroupNow = false;     // this process has the node's group, as its own or a supplementary group
    bool inGroupAccount = false; // the group database lists the user in the group: a new login has it
};

std::string AccessAdvice(const NodeAccess& node);

// A process that has the port open or locked.
struct HoldingProcess {
    long pid = 0;
    std::string command; // its name (/proc/PID/comm); empty when it cannot be read

    friend bool operator==(const HoldingProcess&, const HoldingProcess&) = default;
};

// On a port another program holds, the processes this user can see holding it.
std::string HolderAdvice(const std::string& path, const std::vector<HoldingProcess>& holders);

// A lock the kernel lists in /proc/locks: the file it is on, by its file system's device and its inode, and the
// process that took it.
struct FileLock {
    long pid = 0; // 0 or -1 when the kernel does not say (a lock of an open file description, another namespace)
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long long inode = 0;

    friend bool operator==(const FileLock&, const FileLock&) = default;
};

// One line of /proc/locks, "1: FLOCK  ADVISORY  WRITE 1234 00:19:5 0 EOF" (device numbers in hexadecimal, the
// inode in decimal). None for a request waiting for a lock ("1: -> FLOCK ..."), which holds nothing, and for
// a line it cannot read.
std::optional<FileLock> ParseLockLine(std::string_view line);
