#pragma once

// tq73-sim's fault options on a simulated device inside a test, so that it misbehaves as a tq73-sim started with
// the same options does.

#include "sim/device.h"
#include "sim/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Gives `device` the faults and the model that `options`, the words after tq73-sim's name, ask for; anything
// else stays as the device has it. Options that tq73-sim refuses fail the test and change nothing.
inline void Simulate(tq73sim::Device& device, const std::vector<std::string>& options) {
    std::vector<const char*> args = {"--pty"};
    for (const std::string& option : options) {
        args.push_back(option.c_str());
    }
    const tq73sim::ParsedOptions parsed = tq73sim::ParseOptions(args);
    if (!parsed.error.empty()) {
        FAIL() << "tq73-sim refuses its options: " << parsed.error;
    }
    device.SetFaults(parsed.options.faults);
    if (parsed.options.model) {
        device.SetIdentity({.model = *parsed.options.model});
    }
}
