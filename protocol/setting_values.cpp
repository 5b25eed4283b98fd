/*
 * Reads rate and XON/XOFF texts as values and compares a device's settings with a wanted panel
 * field by field. It also maps between the device's reply structs, panel inputs and the commands
 * of an apply. A rate or flow character compares as a number when both texts read as one, and as
 * text otherwise. Button fields compare as indices. SentValue finds a value again by counting
 * commas in the built command.
 */
#include "protocol/setting_values.h"

#include <algorithm>

namespace {

bool IsTrimmed(char c) {
    // Tab, newline, vertical tab, form feed and carriage return lie between '\t' and '\r'.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameRate(std::string_view device, std::string_view wanted) {
    const std::optional<std::int64_t> a = RateFigure(device);
    const std::optional<std::int64_t> b = RateFigure(wanted);
    // Only when both texts read as figures are the figures compared. "9600" against "abc" compares
    // as text and differs.
    return a && b ? *a == *b : device == wanted;
}

bool SameFlowCharacter(std::string_view device, std::string_view wanted) {
    const std::optional<unsigned> a = FlowCharacterValue(device);
    const std::optional<unsigned> b = FlowCharacterValue(wanted);
    // Both texts must read as a byte. "1FF" and "200" both read 0x100, so they are compared as
    // text and differ.
    return a && b && *a <= 0xFF && *b <= 0xFF ? *a == *b : device == wanted;
}

bool SameValue(const PanelInput& device, const PanelInput& wanted, SettingField field) {
    switch (field) {
    case SettingField::Rate:
        return SameRate(device.rateText, wanted.rateText);
    case SettingField::Data:
        // -1 on both sides, two codes without a button, counts as the same.
        return device.dataBits == wanted.dataBits;
    case SettingField::Parity:
        return device.parity == wanted.parity;
    case SettingField::Stop:
        return device.stopBits == wanted.stopBits;
    case SettingField::Flow:
        return device.flow == wanted.flow;
    case SettingField::Xon:
        return SameFlowCharacter(device.xonText, wanted.xonText);
    case SettingField::Xoff:
        return SameFlowCharacter(device.xoffText, wanted.xoffText);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace

// A control character anywhere, even where trimming would take it away, makes no figure: the rate is sent as
// the field holds it, and such a byte would break the command line apart on the wire.
std::optional<std::int64_t> RateFigure(std::string_view text) {
    // The test runs on the untrimmed text, since Trim would remove a tab or newline at either end.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return std::nullopt;
    }
    std::int64_t rate = 0;
    for (const char c : Trim(text)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Capping at kMaxRate + 1 keeps twenty nines from overflowing while the figure still reads
        // as out of range.
        rate = std::min<std::int64_t>(rate * 10 + (c - '0'), std::int64_t{kMaxRate} + 1);
    }
    return rate;
}

// Saturating at 0x100 keeps any number of digits from overflowing while still telling "too large".
std::optional<unsigned> FlowCharacterValue(std::string_view text) {
    unsigned value = 0;
    for (const char c : Trim(text)) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // "1A" gives 1 * 16 + 10 = 26.
        value = std::min(value * 16 + digit, 0x100u);
    }
    return value;
}

std::vector<SettingField> DifferingFields(const PanelInput& device, const PanelInput& wanted) {
    std::vector<SettingField> fields;
    for (const SettingField field : kSettingFields) {
        if (!SameValue(device, wanted, field)) {
            fields.push_back(field);
        }
    }
    return fields;
}

PanelInput InputOf(const LineSettings& line, const FlowCharacters& characters) {
    // The braces follow PanelInput's member order: rate, data, parity, stop, flow, XON, XOFF.
    return {line.rate,
            CodeIndex(kDataBitsCodes, line.dataBits),
            CodeIndex(kParityCodes, line.parity),
            CodeIndex(kStopBitsCodes, line.stopBits),
            CodeIndex(kFlowCodes, line.flow),
            characters.xon,
            characters.xoff};
}

std::string_view ReportedValue(const LineSettings& line, const FlowCharacters& characters, SettingField field) {
    switch (field) {
    case SettingField::Rate:
        return line.rate;
    case SettingField::Data:
        return line.dataBits;
    case SettingField::Parity:
        return line.parity;
    case SettingField::Stop:
        return line.stopBits;
    case SettingField::Flow:
        return line.flow;
    case SettingField::Xon:
        return characters.xon;
    case SettingField::Xoff:
        // Xoff leaves the switch to the final return, which also answers a value outside the
        // enumerators.
        break;
    }
    return characters.xoff;
}

std::string SentValue(const ApplyCommands& commands, DevicePort port, SettingField field) {
    // "SBRTA,9600,8,N,1,N" carries the line fields in the order of SettingField, "SXCHA,11,13" XON and XOFF.
    const bool line = IsLineField(field);
    std::string_view command = line ? commands.line[Index(port)] : commands.characters[Index(port)];
    // Stop is 3, so four commas are skipped in "SBRTA,9600,8,N,1,N", leaving "1,N". Xon skips one
    // comma in "SXCHA,11,13", leaving "11,13".
    const std::size_t number = line ? static_cast<std::size_t>(field) + 1 : field == SettingField::Xon ? 1 : 2;
    for (std::size_t skipped = 0; skipped < number; ++skipped) {
        const std::size_t comma = command.find(',');
        if (comma == std::string_view::npos) {
            // Reached for an empty command, or one that lost fields because a group had no checked
            // button.
            return {};
        }
        command.remove_prefix(comma + 1);
    }
    // The last field has no comma after it, so find gives npos and substr takes the rest.
    return std::string(command.substr(0, command.find(',')));
}
