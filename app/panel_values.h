#pragma once

#include "app/dialog_host.h"
#include "app/panel_ids.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"

#include <string>
#include <string_view>

// The text of a rate info label for the device's rate error figure: "bps (0.16 %)".
std::string RateInfoText(std::string_view rateError);

// Puts a line settings reply onto a panel: the rate text as it came, every button of every group checked only
// where its code matches the field exactly (a group may end with none), the rate info label with the device's
// figure.
void ShowLineSettings(DialogHost& host, const PanelIds& panel, const LineSettings& settings);

// Puts the XON and XOFF texts of a reply into the panel's fields whole, past the typing limit.
void ShowFlowCharacters(DialogHost& host, const PanelIds& panel, const FlowCharacters& characters);

// What the panel holds when the user presses Set.
PanelInput ReadPanelInput(const DialogHost& host, const PanelIds& panel);
