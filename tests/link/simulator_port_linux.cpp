/*
 * Serves a named simulator from inside the test process. The constructor finds the simulator's
 * options in kSimulators, builds a device, a pseudo-terminal and a server, and makes the device
 * misbehave as those options say. It then takes the terminal's path without /dev/ as the port. Any
 * failure fails the test and leaves the port empty.
 */
#include "tests/link/simulator_port.h"

#include "sim/device.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "simulators.h"
#include "tests/support/simulator_options.h"

#include <gtest/gtest.h>

// Served from within the test, over a pseudo-terminal, misbehaving as its options say.
struct SimulatorPort::Serving {
    tq73sim::Device device;
    tq73sim::PseudoTerminal pty;
    tq73sim::Server server{device, pty.masterFd()};
};

SimulatorPort::SimulatorPort(std::string_view name) {
    const std::size_t index = SimulatorIndex(name);
    if (index == kSimulators.size()) {
        ADD_FAILURE() << "no simulator " << name << " in simulators.cmake";
        return;
    }
    m_serving = std::make_unique<Serving>();
    Simulate(m_serving->device, kSimulators[index].options);
    if (!m_serving->pty.isOpen()) {
        ADD_FAILURE() << "no pseudo-terminal for " << name;
        return;
    }
    m_port = m_serving->pty.slavePath().substr(std::string_view("/dev/").size());
}

SimulatorPort::~SimulatorPort() = default;
