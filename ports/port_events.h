#pragma once

#include <chrono>
#include <memory>

// Wakes a program that lists the ports over and over (tq73ctl watch) when ports may have come or gone: on Linux
// udev's device events (the monitor the window uses), on Windows nothing, so that the ports are listed again
// each time the wait ends.
class PortEvents {
public:
    PortEvents();
    ~PortEvents();
    PortEvents(const PortEvents&) = delete;
    PortEvents& operator=(const PortEvents&) = delete;

    // Returns when an event came, reading every one there is, or when `timeout` has passed.
    void Wait(std::chrono::milliseconds timeout);

private:
    struct Source;
    std::unique_ptr<Source> m_source;
};
