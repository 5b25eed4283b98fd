#pragma once

#include "cli/exit_status.h"
#include "link/reporter.h"

#include <cstdio>

// Writes what went wrong to standard error, a system code with the system's description of it on a second line,
// and keeps the exit status of the first failure.
class CliReporter : public Reporter {
public:
    explicit CliReporter(std::FILE* out) : m_out(out) {}

    void Show(const Report& report) override;
    ExitStatus status() const { return m_status; }

private:
    std::FILE* m_out;
    ExitStatus m_status = ExitStatus::Ok;
};
