#pragma once

#include "protocol/apply_settings.h"
#include "protocol/device_port.h"
#include "protocol/port_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The seven settings of one device port, in the order the window shows them and the line command carries them.
enum class SettingField { Rate, Data, Parity, Stop, Flow, Xon, Xoff };

inline constexpr std::array<SettingField, 7> kSettingFields = {
    SettingField::Rate, SettingField::Data, SettingField::Parity, SettingField::Stop,
    SettingField::Flow, SettingField::Xon,  SettingField::Xoff};

// Whether the field goes out in the line settings command (SBRTx) rather than the flow characters one (SXCHx).
constexpr bool IsLineField(SettingField field) {
    return field != SettingField::Xon && field != SettingField::Xoff;
}

// The figure a rate text stands for, as the window reads it: blanks around it ignored, leading zeros allowed,
// anything above kMaxRate read as kMaxRate + 1, an empty text as 0. None when it holds anything but digits.
std::optional<std::int64_t> RateFigure(std::string_view text);

// The byte an XON/XOFF text stands for, read as hexadecimal digits in either case with blanks around them
// ignored, anything above 0xFF read as 0x100, an empty text as 0. None when it holds anything but hex digits.
std::optional<unsigned> FlowCharacterValue(std::string_view text);

// The fields of one port whose values differ, compared as values: the rate as a figure (" 9600", "009600" and
// "9600" are one rate), XON and XOFF as bytes ("a" is "0A"), the codes exactly. A text that stands for no value
// is compared as text.
std::vector<SettingField> DifferingFields(const PanelInput& device, const PanelInput& wanted);

// What a panel holds once these settings are loaded into it: the device's texts, its codes as button choices
// (-1 for a code without a button).
PanelInput InputOf(const LineSettings& line, const FlowCharacters& characters);

// A field's value as the device reported it.
std::string_view ReportedValue(const LineSettings& line, const FlowCharacters& characters, SettingField field);

// A field's value as it went out in an apply's commands (the rate as typed, " 9600" included); empty when the
// command that carries it is empty, as a command that is not sent is.
std::string SentValue(const ApplyCommands& commands, DevicePort port, SettingField field);
