#pragma once

#include "link/device_link.h"
#include "link/reporter.h"

#include <cstdio>
#include <memory>
#include <string>

// Writes what went wrong to standard error, a system code with the system's description of it on a second line,
// and for a port that would not open, why and what to do.
class CliReporter : public Reporter {
public:
    explicit CliReporter(std::FILE* out) : m_out(out) {}

    void Show(const Report& report) override;
    // The port an open failure is about, which the advice on it names.
    void SetPort(const std::string& port) { m_port = port; }

private:
    std::FILE* m_out;
    std::string m_port;
};

// Shows nothing: for a port whose failure becomes its line of a report about many, read from its link.
class QuietReporter : public Reporter {
public:
    void Show(const Report&) override {}
};

// The link to one device, traced on standard error when asked, its failures shown as they happen or kept quiet;
// either way the link keeps the last for its caller.
struct Connection {
    enum class Failures { Shown, Quiet };
    Connection(bool trace, Failures failures);

    CliReporter shown{stderr};
    QuietReporter quiet;
    DeviceLink link;
};
