#pragma once

#include "link/device_link.h"
#include "link/result.h"
#include "protocol/apply_settings.h"
#include "protocol/device_port.h"

#include <array>
#include <optional>
#include <string>

// What an apply came to.
struct AppliedSettings {
    // Commands the device accepted, in sending order, before a failure; as many as were sent when all went through.
    int accepted = 0;
    // The rate error figures of the device's answers to the line settings, port A and B; filled only when
    // the whole apply succeeded, and only for a port whose line settings were sent.
    std::array<std::string, 2> rateErrors;
    // The port whose line settings answer lacked its fields, when that is what failed.
    std::optional<DevicePort> shortReply;
};

// Sends line A, line B, characters A, characters B, each with its own reply, up to the first failure, which
// has been shown through the link's reporter and is its last; what the device accepted stays in effect. An empty
// command is not sent (tq73ctl writes only what changes; the window sends all four). A line settings answer
// without its fields is an unsupported device, found once every command has gone out.
Result ApplyToDevice(DeviceLink& link, const ApplyCommands& commands, AppliedSettings& applied);
