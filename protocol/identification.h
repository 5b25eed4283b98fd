#pragma once

#include "text/code_page.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a GINF reply payload says about the device.
struct Identification {
    enum class Status {
        Supported,    // a TQ-73 with a firmware field
        OtherModel,   // field 0 is not exactly "TQ-73"
        TooFewFields, // the right model, but no firmware field
    };
    Status status;
    std::string firmwareText; // "Firmware Version 1.23"; empty unless supported
    std::string model;        // field 0, as it came, whatever the status
    std::string hardwareId;   // field 1, as it came; empty when there is none
};

inline constexpr char kModelName[] = "TQ-73";

Identification CheckIdentification(std::string_view payload, CodePage codePage);

// The firmware line for a version in hundredths: 123 gives "Firmware Version 1.23".
std::string FirmwareVersionText(std::int32_t hundredths);
