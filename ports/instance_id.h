#pragma once

#include <string>
#include <string_view>

// The USB serial number in a Windows device instance id: the last part of "USB\VID_7173&PID_0073\TQ73A0001",
// which Windows takes from a device that reports a serial number. Empty for an id of another bus, and for a
// device without one, whose last part Windows makes up from where it is plugged in and which holds '&'
// ("5&2A1B3C4D&0&2").
std::string SerialOfInstanceId(std::string_view id);
