#pragma once

#include "link/reporter.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What tq73ctl's exit status says, by kind of failure; a script can tell them apart. Each status's word, help
// line and rank stand in one table (exit_status.cpp).
enum class ExitStatus : int {
    Ok = 0,
    Differs = 1,
    Usage = 2,
    File = 3,
    NoPort = 4,
    CannotOpen = 5,
    ExchangeFailed = 6,
    NotTq73 = 7,
    ValueRefused = 8,
    ReadBackDiffers = 9,
    TooFew = 10,
    Internal = 11,
    OutputFailed = 12,
};

// Every status, in the order of the numbers.
std::span<const ExitStatus> ExitStatuses();

// "exchange-failed": the status as a word, for JSON.
std::string_view JsonWord(ExitStatus status);

// The statuses' lines of --help, one per status: "  6  the device did not answer, or answered with an error".
std::string StatusHelp();

ExitStatus StatusOf(Report::Kind kind);
// The status of a failure as a link kept it; a failure that kept nothing is an exchange that failed, never Ok.
ExitStatus StatusOf(const std::optional<Report>& failure);

// The statuses in the order Worse ranks them, the worst first.
std::vector<ExitStatus> WorstFirst(std::span<const ExitStatus> statuses);

// The worse of two statuses of one run, by what it leaves behind rather than by its number (see the table's
// ranks).
ExitStatus Worse(ExitStatus a, ExitStatus b);
