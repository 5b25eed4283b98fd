#pragma once

// The ways a device can fail a load, each with what the load reports (and so what a window shows) and how far it
// got: the load itself (tests/device), the window's logic, the Qt window's fault matrix and the Win32 window
// under Wine run this one table. A case's fault is what tq73-sim's options make: in a Linux test, the simulated
// device in the test takes them (Simulate, tests/support/simulator_options.h); under Wine, the simulator of
// tests/link/simulators.cmake that runs with them serves the case.

#include "link/device_link.h"
#include "link/reporter.h"
#include "tests/support/exchanges.h"

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct LoadFailureCase {
    const char* name;
    // tq73-sim's options that make the fault.
    const char* options;
    Report report;
    // How many of the load's commands went out (the first of kLoad), and how many values the load handed on
    // before it failed, in the order it reads them: port A's line settings and characters, then port B's.
    std::size_t sent;
    std::size_t handedOn;
    friend void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }
};

// tq73-sim's options, written as on its command line, as its arguments: the words.
inline std::vector<std::string> OptionWords(const char* options) {
    std::istringstream words{options};
    std::vector<std::string> split;
    for (std::string word; words >> word;) {
        split.push_back(word);
    }
    return split;
}

inline const std::vector<LoadFailureCase> kLoadFailureCases = {
    {"Silent", "--silent", kTimedOutReport, 1, 0},
    {"OtherModel", "--model TQ-74", kUnsupportedReport, 1, 0},
    {"LongReply",
     "--long-reply",
     {Report::Kind::ExchangeFailed, exchange_code::kReplyTooLong, ExchangeFailed(exchange_code::kReplyTooLong)},
     1,
     0},
    {"ErrorOnGinf", "--error GINF=01", DeviceError(1), 1, 0},
    {"ErrorOnGbrta", "--error GBRTA=02", DeviceError(2), 2, 0},
    {"ErrorOnGxcha", "--error GXCHA=08", DeviceError(8), 3, 1},
    {"ErrorOnGbrtb", "--error GBRTB=10", DeviceError(10), 4, 2},
    {"ErrorOnGxchb", "--error GXCHB=99", DeviceError(99), 5, 3},
    // A reply without the fields it must carry.
    {"ShortGinf", "--short-reply GINF", kUnsupportedReport, 1, 0},
    {"ShortGbrta", "--short-reply GBRTA", kUnsupportedReport, 2, 0},
    {"ShortGxcha", "--short-reply GXCHA", kUnsupportedReport, 3, 1},
    {"ShortGbrtb", "--short-reply GBRTB", kUnsupportedReport, 4, 2},
    {"ShortGxchb", "--short-reply GXCHB", kUnsupportedReport, 5, 3},
};
