/*
 * Maps command-line settings such as `a.rate=38400` onto the window's two panels. Names are parsed
 * into a port and a field. Field values are read and written through member pointers. Button
 * fields hold an index into a device code table, while rate, xon and xoff hold text as typed.
 * RefusalAlone runs one setting through PlanApply on panels that pass, and UnshowableSettings
 * finds choices left without a button.
 */
#include "jobs/setting.h"

#include "text/showable_text.h"

#include <algorithm>
#include <span>

namespace {

// In the order of SettingField.
constexpr std::array<std::string_view, kSettingFields.size()> kFieldNames = {"rate", "data", "parity", "stop",
                                                                             "flow", "xon",  "xoff"};

// The code table of a button field, and where its choice lives in a panel.
struct ButtonField {
    // Device codes in the order of the indices that `choice` stores.
    std::span<const char* const> codes;
    // A member pointer, so one code path reads or writes any of the four choice fields.
    int PanelInput::*choice;
};

std::optional<ButtonField> ButtonsOf(SettingField field) {
    switch (field) {
    case SettingField::Data:
        return ButtonField{kDataBitsCodes, &PanelInput::dataBits};
    case SettingField::Parity:
        return ButtonField{kParityCodes, &PanelInput::parity};
    case SettingField::Stop:
        return ButtonField{kStopBitsCodes, &PanelInput::stopBits};
    case SettingField::Flow:
        return ButtonField{kFlowCodes, &PanelInput::flow};
    default:
        return std::nullopt;
    }
}

// Where a text field's value is in a panel.
std::string PanelInput::*TextOf(SettingField field) {
    // Any field other than Rate or Xon maps to xoffText, so callers reach this only after
    // ButtonsOf has given none.
    return field == SettingField::Rate  ? &PanelInput::rateText
           : field == SettingField::Xon ? &PanelInput::xonText
                                        : &PanelInput::xoffText;
}

// Joins with commas and " or " before the last: {"x","y","z"} gives "x, y or z". One code gives
// itself, none gives empty.
std::string CodeList(std::span<const char* const> codes) {
    std::string list;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + std::string(codes[i]);
    }
    return list;
}

} // namespace

std::string_view FieldName(SettingField field) {
    return kFieldNames[static_cast<std::size_t>(field)];
}

std::optional<SettingField> FieldNamed(std::string_view name) {
    const auto found = std::ranges::find(kFieldNames, name);
    if (found == kFieldNames.end()) {
        return std::nullopt;
    }
    // The position in kFieldNames is the enum value, the reverse of FieldName.
    return static_cast<SettingField>(found - kFieldNames.begin());
}

std::string SettingName(DevicePort port, SettingField field) {
    return std::string(Key(port)) + "." + std::string(FieldName(field));
}

std::optional<Setting> ParseSetting(std::string_view text, std::string& error) {
    // Splits at the first '=' and the name at its first '.'. The key must match a device port and
    // the rest a field name. `b.parity=E` gives port b, field parity and value "E". `a.rate`
    // without '=' and `c.rate=1` are refused.
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::size_t dot = name.find('.');
    const std::string_view key = name.substr(0, dot);
    const auto port = std::ranges::find_if(kDevicePorts, [&](DevicePort p) { return Key(p) == key; });
    const std::optional<SettingField> field =
        dot != std::string_view::npos && port != kDevicePorts.end() ? FieldNamed(name.substr(dot + 1)) : std::nullopt;
    if (equals == std::string_view::npos || !field) {
        // Appended to an empty string: GCC 12 at -O3 warns of an overlap that cannot be when a short literal is
        // assigned or prepended (operator+), both of which go through basic_string::_M_replace.
        error.clear();
        error.append("'")
            .append(ShowableText(text))
            .append("' is no setting: write PORT.NAME=VALUE, PORT a or b, NAME rate, data, parity, stop, flow, xon or "
                    "xoff, as in a.rate=38400");
        return std::nullopt;
    }
    // The value stays text, even when empty; ApplySetting and the window's checks judge it.
    return Setting{*port, *field, std::string(text.substr(equals + 1))};
}

std::array<PanelInput, 2> InputFromDevice(const std::array<LineSettings, 2>& lines,
                                          const std::array<FlowCharacters, 2>& characters) {
    return {InputOf(lines[0], characters[0]), InputOf(lines[1], characters[1])};
}

std::string PanelValue(const PanelInput& panel, SettingField field) {
    if (const std::optional<ButtonField> buttons = ButtonsOf(field)) {
        // A negative choice is a device code with no button, and it reads as empty.
        const int choice = panel.*buttons->choice;
        return choice < 0 ? "" : buttons->codes[static_cast<std::size_t>(choice)];
    }
    return panel.*TextOf(field);
}

bool ApplySetting(std::array<PanelInput, 2>& panels, const Setting& setting, std::string& error) {
    PanelInput& panel = panels[Index(setting.port)];
    if (const std::optional<ButtonField> buttons = ButtonsOf(setting.field)) {
        // CodeIndex is negative for a value the table lacks; the error then lists every code the
        // field takes.
        const int index = CodeIndex(buttons->codes, setting.value);
        if (index < 0) {
            error = SettingName(setting.port, setting.field) + " takes " + CodeList(buttons->codes) + ", not '" +
                    ShowableText(setting.value) + "'";
            return false;
        }
        panel.*buttons->choice = index;
        return true;
    }
    // Texts go to the window's own checks as they are, as typed into its fields.
    panel.*TextOf(setting.field) = setting.value;
    return true;
}

// Places the one value into two panels that pass and runs PlanApply, so a refusal comes from that
// value. A value ApplySetting refuses is returned as its own error, without planning.
std::string RefusalAlone(const Setting& setting) {
    // 9600 8E2, no flow control, XON DC1, XOFF DC3: values the checks take, and from which no single change
    // makes 7 data bits, no parity and 1 stop bit.
    const PanelInput passing = {
        .rateText = "9600", .dataBits = 0, .parity = 2, .stopBits = 1, .flow = 0, .xonText = "11", .xoffText = "13"};
    std::array<PanelInput, 2> panels = {passing, passing};
    std::string error;
    if (!ApplySetting(panels, setting, error)) {
        return error;
    }
    const ApplyPlan plan = PlanApply(panels);
    // Prefixed with the setting's name, as "a.rate: " and the plan's refusal.
    return plan.Refused() ? SettingName(setting.port, setting.field) + ": " + plan.refusal : "";
}

std::string FirstRefusal(const std::vector<Setting>& settings) {
    // The first refused setting in the given order ends the search.
    for (const Setting& setting : settings) {
        if (std::string refusal = RefusalAlone(setting); !refusal.empty()) {
            return refusal;
        }
    }
    return "";
}

std::vector<std::string> UnshowableSettings(const std::array<PanelInput, 2>& panels,
                                            const std::vector<Setting>& named) {
    std::vector<std::string> names;
    for (const DevicePort port : kDevicePorts) {
        for (const SettingField field :
             {SettingField::Data, SettingField::Parity, SettingField::Stop, SettingField::Flow}) {
            // A field that the settings name is left out, since the named value will replace it.
            const bool replaced = std::ranges::any_of(
                named, [&](const Setting& setting) { return setting.port == port && setting.field == field; });
            // ButtonsOf always gives a table here, since only the four button fields are looped
            // over.
            if (!replaced && panels[Index(port)].*ButtonsOf(field)->choice < 0) {
                names.push_back(SettingName(port, field));
            }
        }
    }
    return names;
}
