#pragma once

#include "cli/exit_status.h"
#include "link/reporter.h"

#include <cstdio>
#include <string>

// Writes what went wrong to standard error, a system code with the system's description of it on a second line,
// and keeps the exit status of the first failure.
class CliReporter : public Reporter {
public:
    explicit CliReporter(std::FILE* out) : m_out(out) {}

    void Show(const Report& report) override;
    // The port an open failure is about, which the advice on it names.
    void SetPort(const std::string& port) { m_port = port; }
    ExitStatus status() const { return m_status; }

private:
    std::FILE* m_out;
    std::string m_port;
    ExitStatus m_status = ExitStatus::Ok;
};
