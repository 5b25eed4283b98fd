#pragma once

#include "app/control_ids.h"

#include <cstddef>
#include <iterator>
#include <vector>

// The controls of one device port's settings (index 0: port A, 1: port B), each as what reaches it: its control
// id, or in a host that keeps its widgets, the widget. Button groups list their buttons in the order of
// protocol/port_settings.h's code tables.
template <typename Label, typename Rate, typename Button, typename Edit> struct PanelOf {
    Label labels[8] = {};    // captions: rate, data bits, parity, stop bits, port name, flow, Xon, Xoff
    Rate rate = {};          // editable list of rates
    Label rateInfo = {};     // "bps", with the device's rate figures after a load or an apply
    Button dataBits[2] = {}; // 8, 7
    Button parity[3] = {};   // none, odd, even
    Button stopBits[2] = {}; // 1, 2
    Button flow[3] = {};     // none, RTS-CTS, Xon-Xoff
    Edit xon = {};
    Edit xoff = {};
};

// A panel's controls by id.
using PanelIds = PanelOf<int, int, int, int>;

inline constexpr PanelIds kPanelIds[2] = {
    {.labels = {IDC_RATE_LABEL_A, IDC_DATA_BITS_LABEL_A, IDC_PARITY_LABEL_A, IDC_STOP_BITS_LABEL_A, IDC_TITLE_A,
                IDC_FLOW_LABEL_A, IDC_XON_LABEL_A, IDC_XOFF_LABEL_A},
     .rate = IDC_RATE_A,
     .rateInfo = IDC_RATE_INFO_A,
     .dataBits = {IDC_DATA_8_A, IDC_DATA_7_A},
     .parity = {IDC_PARITY_NONE_A, IDC_PARITY_ODD_A, IDC_PARITY_EVEN_A},
     .stopBits = {IDC_STOP_1_A, IDC_STOP_2_A},
     .flow = {IDC_FLOW_NONE_A, IDC_FLOW_RTS_CTS_A, IDC_FLOW_XON_XOFF_A},
     .xon = IDC_XON_A,
     .xoff = IDC_XOFF_A},
    {.labels = {IDC_RATE_LABEL_B, IDC_DATA_BITS_LABEL_B, IDC_PARITY_LABEL_B, IDC_STOP_BITS_LABEL_B, IDC_TITLE_B,
                IDC_FLOW_LABEL_B, IDC_XON_LABEL_B, IDC_XOFF_LABEL_B},
     .rate = IDC_RATE_B,
     .rateInfo = IDC_RATE_INFO_B,
     .dataBits = {IDC_DATA_8_B, IDC_DATA_7_B},
     .parity = {IDC_PARITY_NONE_B, IDC_PARITY_ODD_B, IDC_PARITY_EVEN_B},
     .stopBits = {IDC_STOP_1_B, IDC_STOP_2_B},
     .flow = {IDC_FLOW_NONE_B, IDC_FLOW_RTS_CTS_B, IDC_FLOW_XON_XOFF_B},
     .xon = IDC_XON_B,
     .xoff = IDC_XOFF_B},
};

// Calls `each` once for every control of a panel, with that control of each of `panels` (a panel of ids and the
// same panel's widgets, say): the rate, its info, Xon and Xoff, then the labels and the button groups.
template <typename Each, typename... Panels> void ForEachControl(Each&& each, Panels&... panels) {
    each(panels.rate...);
    each(panels.rateInfo...);
    each(panels.xon...);
    each(panels.xoff...);
    for (std::size_t i = 0; i < std::size(PanelIds{}.labels); ++i) {
        each(panels.labels[i]...);
    }
    for (std::size_t i = 0; i < std::size(PanelIds{}.dataBits); ++i) {
        each(panels.dataBits[i]...);
    }
    for (std::size_t i = 0; i < std::size(PanelIds{}.parity); ++i) {
        each(panels.parity[i]...);
    }
    for (std::size_t i = 0; i < std::size(PanelIds{}.stopBits); ++i) {
        each(panels.stopBits[i]...);
    }
    for (std::size_t i = 0; i < std::size(PanelIds{}.flow); ++i) {
        each(panels.flow[i]...);
    }
}

// Every control of a panel, for what is done to all of them alike.
inline std::vector<int> AllIds(const PanelIds& panel) {
    std::vector<int> ids;
    ForEachControl([&ids](int id) { ids.push_back(id); }, panel);
    return ids;
}
