#pragma once

#include "sim/wire_line.h"

#include <string>
#include <vector>

// The commands the simulated device received, in order, from its transcript.
inline std::vector<std::string> CommandsReceived(const tq73sim::Transcript& transcript) {
    std::vector<std::string> commands;
    for (const tq73sim::WireLine& line : transcript) {
        if (line.direction == tq73sim::WireLine::Direction::Received) {
            commands.push_back(line.bytes);
        }
    }
    return commands;
}
