#include "jobs/exit_status.h"

#include <algorithm>
#include <array>

namespace {

struct StatusEntry {
    ExitStatus status;
    std::string_view word;
    std::string_view help;
    // 0 is the worst. From the worst: tq73ctl could not go on; what it had to say could not be written (a
    // script cannot believe it has the output); an exchange that failed (the device may hold part
    // of what was written); a setting that reads back otherwise (the device holds what it was not sent); a value
    // refused; a port that answered as no TQ-73 should; a port that could not be opened; a file or a receipt
    // that cannot be used, or has no line for a device (which fails that device, and ranks with the failures
    // of a batch); fewer TQ-73s than expected; no port at all; a wrong command line, which ends a command before
    // any device is asked; a device that differs from the file, which is diff's finding, not a failure; Ok.
    int rank;
};

// In the order of the numbers.
constexpr std::array<StatusEntry, 13> kStatuses = {{
    {ExitStatus::Ok, "ok", "done; diff: the device already holds the file's settings", 12},
    {ExitStatus::Differs, "differs", "diff: a setting differs", 11},
    {ExitStatus::Usage, "usage", "the command line is wrong", 10},
    {ExitStatus::File, "file",
     "a configuration file or a receipt cannot be read, is not one, or has no line for the device", 7},
    {ExitStatus::NoPort, "no-port", "no port to use was found", 9},
    {ExitStatus::CannotOpen, "cannot-open", "the port cannot be opened", 6},
    {ExitStatus::ExchangeFailed, "exchange-failed", "the device did not answer, or answered with an error", 2},
    {ExitStatus::NotTq73, "not-tq73", "the device is not a TQ-73, or its answer lacks what it must carry", 5},
    {ExitStatus::ValueRefused, "value-refused", "a value was refused; nothing was written", 4},
    {ExitStatus::ReadBackDiffers, "read-back-differs",
     "a setting was written, but the device reports another value for it", 3},
    {ExitStatus::TooFew, "too-few", "apply --all --expect N: fewer than N TQ-73s were set or already matched", 8},
    {ExitStatus::Internal, "internal", "tq73ctl itself could not go on (out of memory)", 0},
    {ExitStatus::OutputFailed, "output-failed",
     "output could not be written (standard output or standard error: a broken pipe, a full disk)", 1},
}};

const StatusEntry& EntryOf(ExitStatus status) {
    return kStatuses[static_cast<std::size_t>(status)];
}

} // namespace

std::span<const ExitStatus> ExitStatuses() {
    static constexpr auto kNumbers = [] {
        std::array<ExitStatus, kStatuses.size()> numbers{};
        std::ranges::transform(kStatuses, numbers.begin(), &StatusEntry::status);
        return numbers;
    }();
    return kNumbers;
}

std::string_view JsonWord(ExitStatus status) {
    return EntryOf(status).word;
}

std::string StatusHelp() {
    std::string lines;
    for (const StatusEntry& entry : kStatuses) {
        const std::string number = std::to_string(static_cast<int>(entry.status));
        lines += "  " + number + std::string(number.size() < 2 ? 2 : 1, ' ') + std::string(entry.help) + "\n";
    }
    return lines;
}

ExitStatus StatusOf(Report::Kind kind) {
    switch (kind) {
    case Report::Kind::OpenFailed:
        return ExitStatus::CannotOpen;
    case Report::Kind::NotConnected:
    case Report::Kind::ExchangeFailed:
    case Report::Kind::TimedOut:
        return ExitStatus::ExchangeFailed;
    case Report::Kind::UnsupportedDevice:
        return ExitStatus::NotTq73;
    }
    return ExitStatus::Ok;
}

ExitStatus StatusOf(const std::optional<Report>& failure) {
    return failure ? StatusOf(failure->kind) : ExitStatus::ExchangeFailed;
}

ExitStatus Worse(ExitStatus a, ExitStatus b) {
    return EntryOf(a).rank <= EntryOf(b).rank ? a : b;
}

std::vector<ExitStatus> WorstFirst(std::span<const ExitStatus> statuses) {
    std::vector<ExitStatus> sorted(statuses.begin(), statuses.end());
    std::ranges::stable_sort(sorted, {}, [](ExitStatus status) { return EntryOf(status).rank; });
    return sorted;
}
