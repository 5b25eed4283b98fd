#pragma once

#include <cstddef>
#include <string_view>

// One line buffer holds a command with its CR and a terminator, and a reply line with its CR turned into the
// terminator: 32 bytes, so a command has at most 30 characters and a reply line 31.
inline constexpr std::size_t kLineBufferSize = 32;
inline constexpr std::size_t kMaxCommandLength = kLineBufferSize - 2;

// What a reply line (without its CR) says: success, with its payload after "OK", or the device's error number,
// which its first two characters give in decimal ("07" is 7; other characters give whatever their codes make,
// as the device's own reading of them does).
struct ReplyStatus {
    bool ok = false;
    std::string_view payload; // after "OK"; empty for a failure
    int errorNumber = 0;      // for a failure
};

// The line must hold at least one character.
ReplyStatus ReadReplyStatus(std::string_view line);
