#pragma once

#include "link/device_link.h"
#include "link/result.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"

#include <array>
#include <optional>
#include <utility>

// What a device reports, after an apply, for the settings it was sent.
struct ReadBack {
    std::array<std::optional<LineSettings>, 2> lines;        // port A and B; none where SBRTx was not sent
    std::array<std::optional<FlowCharacters>, 2> characters; // none where SXCHx was not sent
};

// GBRTx for each line settings command sent and GXCHx for each flow characters command, in the order they were
// sent (an empty command was not), up to the first failure, which has been shown through the link's reporter and
// is its last. Nothing else is asked.
Result ReadBackApplied(DeviceLink& link, const ApplyCommands& sent, ReadBack& readBack);

// Both ports' settings as the device reports them now, read again after a command that got no answer and whose
// late reply may still come: GBRTA, GXCHA, GBRTB, GXCHB, each reply checked to name the port asked, so that a
// reply to something else cannot pass for it. None at the first exchange that fails, or reply that names another
// port or lacks its fields.
std::optional<std::pair<std::array<LineSettings, 2>, std::array<FlowCharacters, 2>>>
ReadSettingsNamingTheirPorts(DeviceLink& link);
