#include "ports/port_events.h"

#include "ports/device_watcher.h"

#include <poll.h>
#include <thread>

struct PortEvents::Source {
    DeviceWatcher watcher;
};

PortEvents::PortEvents() : m_source(std::make_unique<Source>()) {}

PortEvents::~PortEvents() = default;

void PortEvents::Wait(std::chrono::milliseconds timeout) {
    const int fd = m_source->watcher.Fd();
    if (fd < 0) {
        // No udev here (a bare container): the ports are listed again after each wait all the same.
        std::this_thread::sleep_for(timeout);
        return;
    }
    pollfd events = {fd, POLLIN, 0};
    if (poll(&events, 1, static_cast<int>(timeout.count())) > 0) {
        while (poll(&events, 1, 0) > 0 && (events.revents & POLLIN) != 0) {
            m_source->watcher.ReadChange();
        }
    }
}
