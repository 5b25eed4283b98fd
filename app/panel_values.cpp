/*
 * Moves a panel's values between a device reply and the controls. Button groups map to protocol
 * codes by index in the order of the code tables.
 */
#include "app/panel_values.h"

#include "text/messages.h"

#include <span>

namespace {

template <std::size_t N>
void CheckMatching(DialogHost& host, const int (&buttons)[N], std::span<const char* const> codes,
                   const std::string& field) {
    // When no code matches the field, match equals no button index, so every button in the group
    // is cleared.
    const int match = CodeIndex(codes, field);
    for (std::size_t i = 0; i < N; ++i) {
        // Every button is set explicitly, which clears a check left by an earlier device or by the
        // user.
        host.CheckButton(buttons[i], static_cast<int>(i) == match);
    }
}

// Returns the first checked button's index, or -1 when the group has none checked.
template <std::size_t N> int CheckedIndex(const DialogHost& host, const int (&buttons)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (host.IsButtonChecked(buttons[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::string RateInfoText(std::string_view rateError) {
    return msg::FormatText(msg::kRateFigure, rateError);
}

void ShowLineSettings(DialogHost& host, const PanelIds& panel, const LineSettings& settings) {
    // The rate is shown as the device's text, without being parsed.
    host.SetItemText(panel.rate, settings.rate);
    CheckMatching(host, panel.dataBits, kDataBitsCodes, settings.dataBits);
    CheckMatching(host, panel.parity, kParityCodes, settings.parity);
    CheckMatching(host, panel.stopBits, kStopBitsCodes, settings.stopBits);
    CheckMatching(host, panel.flow, kFlowCodes, settings.flow);
    // The rate info follows the device's rate error, not the rate field's text.
    host.SetItemText(panel.rateInfo, RateInfoText(settings.rateError));
}

void ShowFlowCharacters(DialogHost& host, const PanelIds& panel, const FlowCharacters& characters) {
    // SetItemText sets the whole text, so a reply longer than the two-digit limit still shows in
    // full.
    host.SetItemText(panel.xon, characters.xon);
    host.SetItemText(panel.xoff, characters.xoff);
}

PanelInput ReadPanelInput(const DialogHost& host, const PanelIds& panel) {
    // The argument order must follow PanelInput's fields: rate, data bits, parity, stop bits,
    // flow, Xon, Xoff.
    return PanelInput{host.GetItemText(panel.rate),     CheckedIndex(host, panel.dataBits),
                      CheckedIndex(host, panel.parity), CheckedIndex(host, panel.stopBits),
                      CheckedIndex(host, panel.flow),   host.GetItemText(panel.xon),
                      host.GetItemText(panel.xoff)};
}
