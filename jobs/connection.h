#pragma once

#include "jobs/job_listener.h"
#include "link/device_link.h"
#include "link/reporter.h"

#include <string>

// Passes a named port's failures on to the job's listener, with the port they are about.
class ListenerReporter : public Reporter {
public:
    ListenerReporter(std::string port, JobListener* listener) : m_port(std::move(port)), m_listener(listener) {}

    void Show(const Report& report) override;

private:
    std::string m_port;
    JobListener* m_listener;
};

// Shows nothing: for a port whose failure becomes its line of a report about many, read from its link.
class QuietReporter : public Reporter {
public:
    void Show(const Report&) override {}
};

// The link to one device, traced to the listener when asked, its failures told to the listener as they happen
// or kept quiet; either way the link keeps the last for its caller. No listener: nothing is told.
struct Connection {
    enum class Failures { Shown, Quiet };
    Connection(const std::string& port, bool trace, Failures failures, JobListener* listener);

    ListenerReporter shown;
    QuietReporter quiet;
    DeviceLink link;
};
