/*
 * Looks simulators up in kSimulators: by name, giving an index that equals the table's size when
 * absent, or by exact option list, giving the first match's name or empty.
 */
#include "tests/link/simulator_port.h"

#include "simulators.h"

std::size_t SimulatorIndex(std::string_view name) {
    std::size_t index = 0;
    while (index < kSimulators.size() && kSimulators[index].name != name) {
        ++index;
    }
    return index;
}

std::string SimulatorWithOptions(const std::vector<std::string>& options) {
    for (const SimulatorSetup& simulator : kSimulators) {
        if (simulator.options == options) {
            return simulator.name;
        }
    }
    return "";
}
