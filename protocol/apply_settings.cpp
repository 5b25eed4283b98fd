/*
 * Turns the window's two panels into the four commands of one apply, or into the message that
 * refuses it. PlanApply first checks rate, XON and XOFF, panel A before panel B, and stops at the
 * first refusal. It then builds each port's SBRT and SXCH command and refuses the
 * 7-bit/no-parity/1-stop combination. Last, it measures each line command against the line buffer.
 */
#include "protocol/apply_settings.h"

#include "protocol/port_settings.h"
#include "protocol/setting_values.h"
#include "text/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// An empty result means the rate is accepted. "150" gives a figure below 200 and the range
// message. "abc" gives the digits message. A figure too large to hold reads as kMaxRate + 1, so it
// falls out of range as well.
std::string CheckRate(std::string_view rateText) {
    const std::optional<std::int64_t> rate = RateFigure(rateText);
    if (!rate) {
        return msg::kRateNotDigits;
    }
    if (*rate < kMinRate || *rate > kMaxRate) {
        return msg::Format(msg::kRateOutOfRange, kMinRate, kMaxRate);
    }
    return {};
}

// The two-digit form of an XON/XOFF text, or the message that refuses it.
std::string CheckFlowCharacter(std::string_view text, std::string& hexText) {
    const std::optional<unsigned> value = FlowCharacterValue(text);
    if (!value) {
        return msg::kFlowCharNotHex;
    }
    if (*value > 0xFF) {
        return msg::kFlowCharOutOfRange;
    }
    // Three bytes hold two hex digits and the NUL, and a value up to 0xFF always fits. "a" becomes
    // "0A".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", *value);
    hexText = digits;
    return {};
}

// An index outside the table, such as -1 for a group with no checked button, appends nothing, not
// even the comma, so the command carries fewer fields.
void AppendCode(std::string& command, std::span<const char* const> codes, int index, bool comma) {
    if (index >= 0 && static_cast<std::size_t>(index) < codes.size()) {
        command += codes[static_cast<std::size_t>(index)];
        if (comma) {
            command += ',';
        }
    }
}

std::string LineCommand(DevicePort port, const PanelInput& input) {
    // The rate goes in as typed, blanks and leading zeros included. Only its figure was checked.
    std::string command = std::string("SBRT") + Letter(port) + "," + input.rateText + ",";
    AppendCode(command, kDataBitsCodes, input.dataBits, true);
    AppendCode(command, kParityCodes, input.parity, true);
    AppendCode(command, kStopBitsCodes, input.stopBits, true);
    AppendCode(command, kFlowCodes, input.flow, false);
    return command;
}

} // namespace

ApplyPlan PlanApply(const std::array<PanelInput, 2>& panels) {
    std::array<std::string, 2> xon;
    std::array<std::string, 2> xoff;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        // All three checks of a panel run before any result is looked at. A refusal is then
        // reported in the order rate, XON, XOFF.
        for (std::string refusal : {CheckRate(panels[p].rateText), CheckFlowCharacter(panels[p].xonText, xon[p]),
                                    CheckFlowCharacter(panels[p].xoffText, xoff[p])}) {
            if (!refusal.empty()) {
                return {std::move(refusal), {}};
            }
        }
    }

    ApplyCommands commands;
    for (const DevicePort port : kDevicePorts) {
        const std::size_t p = Index(port);
        const PanelInput& input = panels[p];
        commands.line[p] = LineCommand(port, input);
        // Every field check of both panels has already passed in the first loop, so this refusal
        // can only come after them.
        if (input.dataBits == kSevenDataBits && input.parity == kNoParity && input.stopBits == kOneStopBit) {
            return {msg::kSevenNoneOneRefused, {}};
        }
        commands.characters[p] = std::string("SXCH") + Letter(port) + "," + xon[p] + "," + xoff[p];
    }

    // Only a rate padded with blanks or zeros can make a line command too long for the exchange; refusing it
    // here keeps an apply from being cut off half-way.
    for (const std::string& command : commands.line) {
        // A line command is 14 characters plus the rate ("SBRTA," and ",8,N,1,N"), so a rate text
        // longer than 16 characters passes this limit of 30.
        if (command.size() > kMaxCommandLength) {
            return {msg::Format(msg::kRateOutOfRange, kMinRate, kMaxRate), {}};
        }
    }
    return {{}, std::move(commands)};
}
