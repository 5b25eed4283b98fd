#pragma once

#include <string>
#include <string_view>

// A text the device sent, made safe to show: decoded from the system's code page (UTF-8 here; the ANSI code
// page on Windows, as the window shows it) into UTF-8, with every character that is not printable and every
// byte that does not decode written as `\xNN`. For terminals and JSON alike: a device, or anything on the line,
// cannot send escape sequences to the user's terminal.
std::string DeviceText(std::string_view bytes);

// The system's own description of one of its error codes (errno; GetLastError() on Windows), in UTF-8 and
// without a line end; empty when the system has none.
std::string SystemMessage(int code);
