#pragma once

#include "link/reporter.h"

#include <optional>

// What tq73ctl's exit status says, by kind of failure; a script can tell them apart.
enum class ExitStatus : int {
    Ok = 0,
    Differs = 1,         // diff: a device's settings differ from the file's, as diff says of two files
    Usage = 2,           // the command line is wrong
    File = 3,            // a configuration file cannot be read or is not one
    NoPort = 4,          // no port to use was found
    CannotOpen = 5,      // the port cannot be opened
    ExchangeFailed = 6,  // the device did not answer, or answered with an error
    NotTq73 = 7,         // the device is not a TQ-73, or its answer lacks what it must carry
    ValueRefused = 8,    // a setting's value was refused; nothing was sent
    ReadBackDiffers = 9, // a setting was written, but the device reports another value for it
    TooFew = 10,         // apply --all --expect N: fewer than N TQ-73s were set
    Internal = 11,       // tq73ctl itself could not go on (out of memory)
};

ExitStatus StatusOf(Report::Kind kind);
// The status of a failure as a link kept it; a failure that kept nothing is an exchange that failed, never Ok.
ExitStatus StatusOf(const std::optional<Report>& failure);

// The worse of two statuses of one batch, by what it leaves behind rather than by its number. From the worst:
// an exchange that failed (the device may hold part of what was written), a setting that reads back otherwise
// (the device holds what it was not sent), a value refused, a port that answered as no TQ-73 should, a port
// that could not be opened, a receipt with no line for a device, fewer TQ-73s than expected, no port at all,
// a device that differs from the file; Ok last.
ExitStatus Worse(ExitStatus a, ExitStatus b);
