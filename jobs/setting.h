#pragma once

#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"
#include "protocol/setting_values.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One setting of one device port, named as on the command line: `a.rate`, `b.parity`.
struct Setting {
    DevicePort port = DevicePort::A;
    SettingField field = SettingField::Rate;
    std::string value;

    bool operator==(const Setting&) const = default;
};

// The name of a setting's field on the command line and in configuration files: "rate", "parity", ...
std::string_view FieldName(SettingField field);
// The field of that name; none for an unknown one.
std::optional<SettingField> FieldNamed(std::string_view name);
// "a.parity".
std::string SettingName(DevicePort port, SettingField field);

// Reads `a.rate=38400`; none, with the reason in `error`, when it is not such a text.
std::optional<Setting> ParseSetting(std::string_view text, std::string& error);

// What both panels would hold after a load: the device's values, as the window shows them.
std::array<PanelInput, 2> InputFromDevice(const std::array<LineSettings, 2>& lines,
                                          const std::array<FlowCharacters, 2>& characters);

// A field's value in a panel as a setting names it: the text of a rate or a flow character, the code of a
// button choice; empty for a choice without a button.
std::string PanelValue(const PanelInput& panel, SettingField field);

// Changes one value. A button field takes only the device's codes; false, with the reason, otherwise.
bool ApplySetting(std::array<PanelInput, 2>& panels, const Setting& setting, std::string& error);

// Why the window's checks refuse this one value, against settings that pass them, so that a value that can never
// be sent is refused before anything goes to the device; empty when they take it.
std::string RefusalAlone(const Setting& setting);
// The first refusal of RefusalAlone among the settings; empty when the checks take each.
std::string FirstRefusal(const std::vector<Setting>& settings);

// The settings whose device code has no button of the window (parity `X`), and that `named` does not replace:
// sending them would send nothing for them.
std::vector<std::string> UnshowableSettings(const std::array<PanelInput, 2>& panels, const std::vector<Setting>& named);
