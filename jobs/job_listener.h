#pragma once

#include "link/reporter.h"

#include <string>
#include <string_view>

// What a job tells its front while it works, from whichever thread works on the port: the failures of a port
// the user named, as they happen, and with the trace asked for, every line sent and received. The engine
// prints nothing itself.
class JobListener {
public:
    virtual ~JobListener() = default;

    // A failure of the named port `port`, as its link reported it.
    virtual void ShowFailure(const std::string& port, const Report& report) = 0;
    // A line of the trace, with its line end.
    virtual void Trace(std::string_view line) = 0;
};
