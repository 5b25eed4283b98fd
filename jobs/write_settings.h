#pragma once

#include "device/device_state.h"
#include "jobs/exit_status.h"
#include "jobs/setting.h"
#include "link/device_link.h"
#include "protocol/apply_settings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One setting whose value a write changes: as the device reports it and as it is wanted, both made safe to show.
struct Difference {
    DevicePort port = DevicePort::A;
    SettingField field = SettingField::Rate;
    std::string device;
    std::string wanted;

    bool operator==(const Difference&) const = default;
};

// The settings among those named whose values differ from the loaded device's, compared as values (a rate as a
// figure, XON and XOFF as bytes), port A first, each port's in the window's order. Each setting must have
// passed the window's checks alone.
std::vector<Difference> Differences(const DeviceState& state, const std::vector<Setting>& settings);

// "a.rate  9600 -> 38400".
std::string DifferenceLine(const Difference& difference);

struct WriteChoices {
    bool force = false; // all four commands, whatever changes
    bool verify = true; // read back what was written
};

// What a write sends to a loaded device: the device's settings changed by those named, checked on both ports as
// the window checks them. Each setting must have passed the window's checks alone.
struct WritePlan {
    // ValueRefused, with the refusal, when the settings cannot be written; nothing is then sent.
    ExitStatus status = ExitStatus::Ok;
    std::string refusal;
    std::vector<Difference> differences;
    std::array<PanelInput, 2> wanted{};
    // The settings commands whose values change (all four with `force`); an empty one is not sent.
    ApplyCommands commands;
    // The same, in sending order, the empty ones left out. None: nothing to change.
    std::vector<std::string> sent;
};
WritePlan PlanWrite(const DeviceState& before, const std::vector<Setting>& settings, bool force);

// What sending a plan came to. The status is the caller's to read; a failure of an exchange is also the link's
// last failure, and has been shown through its reporter.
struct WriteOutcome {
    ExitStatus status = ExitStatus::Ok;
    // The link's failure that ended the write or the read-back, as it was then.
    std::optional<Report> failure;
    // What there is to say beyond the link's failure: which commands the device accepted before it refused one,
    // which one got no answer, whose reply lacked its fields, or each setting that read back otherwise. Empty
    // when all went well.
    std::string message;
    // The commands the device accepted, in the order sent.
    std::vector<std::string> written;
    // The command that got no answer (or a reply that was no reply) and may have been carried out; empty when
    // there was none.
    std::string unanswered;
    // Everything written was read back as written.
    bool verified = false;
    // What the device holds now: when every write went through, what it read back, or with --no-verify what it
    // accepted; after a command that got no answer, what it reported once more than a time-out later, when it
    // still answered each port as asked. Otherwise unknown. Its rate errors are the last figures the device gave.
    std::optional<DeviceState> after;
};

// Sends the plan's commands in the window's order, and reads back (GBRTx, GXCHx) what was written unless told
// not to. The plan must send something.
WriteOutcome SendPlan(DeviceLink& link, const DeviceState& before, const WritePlan& plan, bool verify);
