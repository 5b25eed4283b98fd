#include "cli/exit_status.h"

#include <algorithm>
#include <iterator>

namespace {

// From the worst. A receipt that has no line for a device fails that device (File) and ranks with the failures
// of a batch; Usage ends a command before any device is asked. Differs is diff's finding, not a failure.
constexpr ExitStatus kSeverity[] = {ExitStatus::Internal,     ExitStatus::ExchangeFailed, ExitStatus::ReadBackDiffers,
                                    ExitStatus::ValueRefused, ExitStatus::NotTq73,        ExitStatus::CannotOpen,
                                    ExitStatus::File,         ExitStatus::TooFew,         ExitStatus::NoPort,
                                    ExitStatus::Usage,        ExitStatus::Differs,        ExitStatus::Ok};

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
