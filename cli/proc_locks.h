#pragma once

#include <optional>
#include <string_view>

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
