#include "link/open_advice.h"

#include "link/open_advice_text.h"
#include "link/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// Calls a reentrant lookup of the group or user database with a buffer that grows until the entry fits.
template <typename Lookup> void WithBuffer(Lookup lookup) {
    std::vector<char> buffer(1024);
    while (lookup(buffer) == ERANGE && buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
}

std::string GroupName(gid_t gid) {
    std::string name = std::to_string(gid);
    WithBuffer([&](std::vector<char>& buffer) {
        group entry{};
        group* found = nullptr;
        const int error = getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found);
        if (error == 0 && found != nullptr) {
            name = found->gr_name;
        }
        return error;
    });
    return name;
}

bool HasGroupNow(gid_t gid) {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return getegid() == gid || std::ranges::find(groups, gid) != groups.end();
}

// The groups a new login of this user would have, from the group database.
bool HasGroupInAccount(gid_t gid) {
    std::string user;
    gid_t primary = 0;
    WithBuffer([&](std::vector<char>& buffer) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == 0 && found != nullptr) {
            user = found->pw_name;
            primary = found->pw_gid;
        }
        return error;
    });
    if (user.empty()) {
        return false;
    }
    std::vector<gid_t> groups(16);
    int count = static_cast<int>(groups.size());
    while (getgrouplist(user.c_str(), primary, groups.data(), &count) < 0 && count > static_cast<int>(groups.size())) {
        groups.resize(static_cast<std::size_t>(count));
    }
    groups.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(groups.size()))));
    return std::ranges::find(groups, gid) != groups.end();
}

NodeAccess AccessOf(const std::string& path, const struct stat& node) {
    return {.path = path,
            .mode = node.st_mode,
            .group = GroupName(node.st_gid),
            .groupIsRoot = node.st_gid == 0,
            .ownedByUser = node.st_uid == geteuid(),
            .inGroupNow = HasGroupNow(node.st_gid),
            .inGroupAccount = HasGroupInAccount(node.st_gid)};
}

// The processes whose flock or fcntl lock is on the node. Every user may read the kernel's list of locks.
std::vector<long> LockHolders(const struct stat& node) {
    std::vector<long> pids;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        const std::optional<FileLock> lock = ParseLockLine(line);
        if (lock && lock->pid > 0 && makedev(lock->major, lock->minor) == node.st_dev && lock->inode == node.st_ino) {
            pids.push_back(lock->pid);
        }
    }
    return pids;
}

bool SameDevice(const struct stat& a, const struct stat& b) {
    return (a.st_dev == b.st_dev && a.st_ino == b.st_ino) ||
           (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev);
}

// The names in a folder; none when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// The processes with a descriptor open on the device, among those whose descriptors /proc shows this user:
// the user's own, or all of them for root.
std::vector<long> Openers(const struct stat& node) {
    std::vector<long> pids;
    for (const std::string& name : NamesIn("/proc")) {
        long pid = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ptr != name.data() + name.size()) {
            continue;
        }
        const std::string folder = "/proc/" + name + "/fd/";
        for (const std::string& fd : NamesIn(folder)) {
            struct stat opened {};
            if (stat((folder + fd).c_str(), &opened) == 0 && SameDevice(opened, node)) {
                pids.push_back(pid);
                break;
            }
        }
    }
    return pids;
}

std::string Command(long pid) {
    std::string command;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), command);
    return command;
}

// A lock names its holder exactly; without one, whoever has the node open is the likely holder of a terminal
// in exclusive mode.
std::vector<HoldingProcess> HoldersOf(const struct stat& node) {
    std::vector<long> pids = LockHolders(node);
    if (pids.empty()) {
        pids = Openers(node);
    }
    std::ranges::sort(pids);
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    std::vector<HoldingProcess> holders;
    for (const long pid : pids) {
        holders.push_back({pid, Command(pid)});
    }
    return holders;
}

} // namespace

std::string OpenAdvice(const std::string& port, int code) {
    const std::string path = "/dev/" + port;
    struct stat node {};
    if (stat(path.c_str(), &node) != 0) {
        return {};
    }
    if (code == EACCES) {
        return AccessAdvice(AccessOf(path, node));
    }
    if (HeldByAnother(code)) {
        return HolderAdvice(path, HoldersOf(node));
    }
    return {};
}
