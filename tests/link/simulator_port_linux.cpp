#include "tests/link/simulator_port.h"

#include "sim/device.h"
#include "sim/options.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "simulators.h"

#include <gtest/gtest.h>

// Served from within the test, over a pseudo-terminal, with the faults its options give.
struct SimulatorPort::Serving {
    explicit Serving(const tq73sim::Faults& faults) { device.SetFaults(faults); }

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
    std::vector<const char*> args = {"--pty"};
    for (const std::string& option : kSimulators[index].options) {
        args.push_back(option.c_str());
    }
    const tq73sim::ParsedOptions parsed = tq73sim::ParseOptions(args);
    if (!parsed.error.empty()) {
        ADD_FAILURE() << name << ": " << parsed.error;
        return;
    }
    m_serving = std::make_unique<Serving>(parsed.options.faults);
    if (!m_serving->pty.isOpen()) {
        ADD_FAILURE() << "no pseudo-terminal for " << name;
        return;
    }
    m_port = m_serving->pty.slavePath().substr(std::string_view("/dev/").size());
}

SimulatorPort::~SimulatorPort() = default;
