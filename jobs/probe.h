#pragma once

#include "jobs/job_listener.h"
#include "link/device_link.h"
#include "ports/port_table.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a port said to GINF.
struct Probe {
    enum class Kind {
        Tq73,       // a TQ-73: it is left open for what comes next
        OtherModel, // it answered GINF, but not as a TQ-73 does
        NoAnswer,   // nothing came in time
        Failed,     // it answered with an error, or reading or writing failed
        InUse,      // another program holds the port
        CannotOpen, // the port cannot be opened for another reason
    };
    Kind kind = Kind::CannotOpen;
    std::string model;      // GINF's field 0, when it answered OK
    std::string hardwareId; // GINF's field 1, as it came
    std::string firmware;   // a TQ-73's "Firmware Version 1.23"
    // What went wrong, on one line; empty for a TQ-73 and for a device of another model.
    std::string message;
};

// True when a port's label, made from its USB identity (udev's model on Linux, the friendly name on Windows),
// names a TQ-73: such a port that does not answer as one is a TQ-73 that failed.
bool NamesTq73(std::string_view label);

// The order in which to ask these ports, as indices: those whose label names no TQ-73 first, since a port with
// nothing behind it takes a whole time-out, which then runs while the TQ-73s are being done.
std::vector<std::size_t> AskingOrder(const std::vector<const PortEntry*>& ports);

std::vector<const PortEntry*> PortsToProbe(const PortTable& table, bool allPorts);

// Opens the port and identifies the device (GINF). The port stays open only when a TQ-73 answered.
Probe ProbePort(DeviceLink& link, const std::string& port);

// How ports are asked: traced to the listener when asked. The listener hears nothing else: every failure is
// the port's probe.
struct Asking {
    bool trace = false;
    JobListener* listener = nullptr;
};

// Asks each of `asked`, among `ports`, for GINF, several at once (see WorkerPool), in AskingOrder, each left as it
// was found. Tells `told` of each of `ports` in their order as soon as it and those before it are done, with what
// answered, none for a port not asked.
void ProbeEach(const std::vector<const PortEntry*>& ports, const std::vector<const PortEntry*>& asked,
               const Asking& asking, const std::function<void(std::size_t index, const std::optional<Probe>&)>& told);

// "tq73", "other-model", "no-answer", "failed", "in-use", "cannot-open": for JSON.
std::string_view JsonWord(Probe::Kind kind);

// What the probe found, for a person: "TQ-73, Firmware Version 1.23, TQ73-0001", "no answer: ...".
std::string Describe(const Probe& probe);
