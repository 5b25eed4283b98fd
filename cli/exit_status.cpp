#include "cli/exit_status.h"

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
    case Report::Kind::RefusedValue:
        return ExitStatus::ValueRefused;
    case Report::Kind::SettingsApplied:
        break;
    }
    return ExitStatus::Ok;
}
