# The simulated TQ-73s that the exchange cases (tests/link/exchange_test.cpp), tq73ctl's cases
# (tests/cli/tq73ctl_cases.h) and the Windows window (tests/e2e/win32, which finds the load failures of
# tests/support/load_failure_cases.h here by their options) run against: each a name and the options tq73-sim
# takes for its faults. The Linux tests serve each from within; under Wine a fixture starts each as a
# program of its own behind a COM port (tests/wine/serve-simulators), in this order.
set(TQ73_SIMULATORS
    "Plain:"
    "Silent:--silent"
    "DeviceError:--error GBRTB=07"
    "LateReply:--late GBRTA=700 --error GXCHB=03"
    "SlowReply:--byte-delay 15"
    "CrLf:--trailing-lf"
    "SlowCrLf:--trailing-lf --byte-delay 20"
    "Apply:"
    "Tq73ctl:"
    "Tq73ctlHalfWay:--error SXCHA=08"
    "Tq73ctlOtherModel:--model TQ-74"
    "Tq73ctlKeepsLineA:--ignore SBRTA"
    "Window:"
    "WindowLate:--late SBRTA=800 --error SXCHB=03"
    "ErrorOnGinf:--error GINF=01"
    "ShortLineSettings:--short-reply GBRTA"
    "LongReply:--long-reply"
    "ErrorOnGbrtb:--error GBRTB=10"
)

# Writes the table for the tests: simulators.h in `folder`.
function(tq73_write_simulators_header folder)
    set(rows "")
    foreach(simulator IN LISTS TQ73_SIMULATORS)
        string(REGEX MATCH "^[^:]*" name "${simulator}")
        string(REGEX REPLACE "^[^:]*:" "" option_text "${simulator}")
        string(REPLACE " " "\", \"" quoted "${option_text}")
        if(option_text STREQUAL "")
            string(APPEND rows "    {\"${name}\", {}},\n")
        else()
            string(APPEND rows "    {\"${name}\", {\"${quoted}\"}},\n")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/simulators.h CONTENT [[#pragma once

#include <string>
#include <vector>

// The simulated devices of tests/link/simulators.cmake, in its order.
struct SimulatorSetup {
    const char* name;
    std::vector<std::string> options;
};

inline const std::vector<SimulatorSetup> kSimulators = {
@rows@};
]] @ONLY)
endfunction()
