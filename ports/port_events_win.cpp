#include "ports/port_events.h"

#include <thread>

// A console program has no window for WM_DEVICECHANGE, and Wine gives none for ports it is told of through the
// registry: the ports are listed again each time the wait ends.
struct PortEvents::Source {};

PortEvents::PortEvents() = default;

PortEvents::~PortEvents() = default;

void PortEvents::Wait(std::chrono::milliseconds timeout) {
    std::this_thread::sleep_for(timeout);
}
