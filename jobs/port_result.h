#pragma once

#include "device/device_state.h"
#include "jobs/exit_status.h"
#include "jobs/outcome.h"
#include "jobs/probe.h"
#include "jobs/write_settings.h"
#include "ports/device_names.h"
#include "ports/port_entry.h"

#include <optional>
#include <string>
#include <vector>

// A port to work on, and how it came to be worked on.
struct Target {
    enum class Found {
        Named,   // the user named it: it is taken to be a TQ-73, and its failures are shown as they happen
        Listed,  // a search found it: it is asked what it is first, quietly
        Plugged, // as Listed, just plugged in: another program may be probing it too, so a first failure is
                 // tried again a second later
    };
    PortEntry entry;
    DeviceNames names;
    Found found = Found::Listed;
};

struct PortResult {
    std::string port;
    DeviceNames names;
    // What answered GINF, with firmware and hardware id for a TQ-73; none when the port was not asked.
    std::optional<Probe> probe{};
    Outcome outcome = Outcome::Failed;
    ExitStatus status = ExitStatus::Ok;
    // What went wrong, on one line; empty when nothing did.
    std::string message{};
    // What there is to say beyond the link's failures, which a named port's connection has shown already: why
    // nothing was written, which commands the device accepted, each setting that read back otherwise, a receipt
    // that took no line.
    std::vector<std::string> notes{};
    // As loaded; none when the load failed or never came.
    std::optional<DeviceState> before{};
    // See WriteOutcome::after.
    std::optional<DeviceState> after{};
    // The settings whose values differ from the device's (diff), or that the write changes (apply).
    std::vector<Difference> differences{};
    // The commands the device accepted, in the order sent.
    std::vector<std::string> written{};
    // See WriteOutcome::unanswered.
    std::string unanswered{};
    // Everything written was read back as written.
    bool verified = false;
};
