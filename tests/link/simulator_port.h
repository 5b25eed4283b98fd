#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One of the simulated TQ-73s of simulators.cmake, by name, behind a serial port that is ready to be opened.
class SimulatorPort {
public:
    explicit SimulatorPort(std::string_view name);
    ~SimulatorPort();
    SimulatorPort(const SimulatorPort&) = delete;
    SimulatorPort& operator=(const SimulatorPort&) = delete;

    // The system's name for the port; empty, with the test failed, when there is no such simulator.
    std::string Port() const { return m_port; }

private:
    struct Serving;
    std::unique_ptr<Serving> m_serving;
    std::string m_port;
};

// Its index in simulators.cmake; the number of simulators when there is none of that name.
std::size_t SimulatorIndex(std::string_view name);

// The name of the first simulator of simulators.cmake that runs with `options`; empty when none does.
std::string SimulatorWithOptions(const std::vector<std::string>& options);
