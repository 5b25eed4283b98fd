#include "tests/link/simulator_port.h"

#include "simulators.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Served from the Linux side by a fixture (tests/wine/serve-simulators), which maps the simulators to COM
// numbers from TQ73_FIRST_COM on, in the order of simulators.cmake.
struct SimulatorPort::Serving {};

SimulatorPort::SimulatorPort(std::string_view name) {
    const std::size_t index = SimulatorIndex(name);
    if (index == kSimulators.size()) {
        ADD_FAILURE() << "no simulator " << name << " in simulators.cmake";
        return;
    }
    const char* first = std::getenv("TQ73_FIRST_COM");
    if (first == nullptr) {
        ADD_FAILURE() << "TQ73_FIRST_COM is not set: the simulators are served by ctest's fixture";
        return;
    }
    m_port = "COM" + std::to_string(std::atoi(first) + static_cast<int>(index));
}

SimulatorPort::~SimulatorPort() = default;
