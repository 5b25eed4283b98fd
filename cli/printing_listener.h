#pragma once

#include "jobs/job_listener.h"

// Prints what a job tells on standard error: what went wrong, a system code with the system's description of it
// on a second line, and for a port that would not open, why and what to do; and the trace.
class PrintingListener : public JobListener {
public:
    void ShowFailure(const std::string& port, const Report& report) override;
    void Trace(std::string_view line) override;
};
