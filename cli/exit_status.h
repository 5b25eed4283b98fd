#pragma once

#include "link/reporter.h"

// What tq73ctl's exit status says, by kind of failure; a script can tell them apart.
enum class ExitStatus : int {
    Ok = 0,
    Usage = 2,          // the command line is wrong
    File = 3,           // a configuration file cannot be read or is not one
    NoPort = 4,         // no port to use was found
    CannotOpen = 5,     // the port cannot be opened
    ExchangeFailed = 6, // the device did not answer, or answered with an error
    NotTq73 = 7,        // the device is not a TQ-73, or its answer lacks what it must carry
    ValueRefused = 8,   // a setting's value was refused; nothing was sent
};

ExitStatus StatusOf(Report::Kind kind);
