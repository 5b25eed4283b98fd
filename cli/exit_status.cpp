#include "cli/exit_status.h"

#include <algorithm>
#include <iterator>

namespace {

// From the worst. The statuses that end a command before any device is asked come after those of a batch.
constexpr ExitStatus kSeverity[] = {ExitStatus::Internal, ExitStatus::ExchangeFailed, ExitStatus::ValueRefused,
                                    ExitStatus::NotTq73,  ExitStatus::CannotOpen,     ExitStatus::TooFew,
                                    ExitStatus::NoPort,   ExitStatus::File,           ExitStatus::Usage,
                                    ExitStatus::Ok};

std::ptrdiff_t Rank(ExitStatus status) {
    return std::distance(std::begin(kSeverity), std::ranges::find(kSeverity, status));
}

} // namespace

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
    return Rank(a) <= Rank(b) ? a : b;
}
