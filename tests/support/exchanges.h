#pragma once

// What the tests expect of the exchanges with the device, on the wire and in what the user is told: the commands
// of a load, and the texts and reports of the failures that every layer, from the link to both windows, meets.

#include "link/device_link.h"
#include "link/reporter.h"
#include "text/messages.h"

#include <cstddef>
#include <string>
#include <vector>

// The commands of a load, in the order it sends them: the identity, then port A's settings, then port B's.
inline const std::vector<std::string> kLoad = {"GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"};

// The first `count` of `items`: how far a sequence got before it stopped.
inline std::vector<std::string> First(const std::vector<std::string>& items, std::size_t count) {
    return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count)};
}

inline std::string ExchangeFailed(int code) {
    return msg::Format(msg::kExchangeFailed, code);
}

inline std::string OpenFailed(int code) {
    return msg::Format(msg::kOpenFailed, code);
}

// The report of a device that answered with its error number `code`.
inline Report DeviceError(int code) {
    return {Report::Kind::ExchangeFailed, code, ExchangeFailed(code)};
}

inline const Report kUnsupportedReport{Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice};
inline const Report kTimedOutReport{Report::Kind::TimedOut, exchange_code::kTimedOut, msg::kNothingReceived};
