#pragma once

#include <string>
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
