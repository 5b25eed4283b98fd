#pragma once

#include "link/device_link.h"
#include "link/result.h"
#include "protocol/port_settings.h"

#include <functional>
#include <string>

// Who the device says it is, from GINF.
struct DeviceIdentity {
    std::string firmwareText; // "Firmware Version 1.23"
    std::string hardwareId;   // GINF's field 1, as it came
    std::string model;        // GINF's field 0, as it came
};

// Receives each port's settings as soon as they have been read, so that what loaded before a failure is not
// lost (a window shows port A even when port B fails).
struct LoadListener {
    std::function<void(DevicePort port, const LineSettings& settings)> lineSettings;
    std::function<void(DevicePort port, const FlowCharacters& characters)> flowCharacters;
};

// Every failure below has been shown through the link's reporter where it was found, and is the link's last
// failure (DeviceLink::LastFailure).

// GINF, checked to be a TQ-73. When the device answered but not as a TQ-73, `identity` still says what it
// answered (model and hardware id, no firmware).
Result IdentifyDevice(DeviceLink& link, DeviceIdentity& identity);

// One port's line settings (GBRTx) or flow characters (GXCHx). A reply without the fields it must carry is an
// unsupported device.
Result ReadLineSettings(DeviceLink& link, DevicePort port, LineSettings& settings);
Result ReadFlowCharacters(DeviceLink& link, DevicePort port, FlowCharacters& characters);

// The settings of both ports, GBRTA, GXCHA, GBRTB, GXCHB, up to the first failure. A reply without the fields it
// must carry is an unsupported device.
Result LoadSettings(DeviceLink& link, const LoadListener& listener);

// The whole load: GINF, then the settings of both ports, up to the first failure.
Result LoadDevice(DeviceLink& link, const LoadListener& listener, DeviceIdentity& identity);
