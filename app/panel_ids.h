#pragma once

#include "app/control_ids.h"

#include <span>
#include <vector>

// The controls of one device port's settings, by id (index 0: port A, 1: port B). Button groups list their
// buttons in the order of protocol/port_settings.h's code tables.
struct PanelIds {
    int labels[8]; // captions: rate, data bits, parity, stop bits, port name, flow, Xon, Xoff
    int rate;      // editable list of rates
    int rateInfo;  // "bps", with the device's rate figures after a load or an apply
    int dataBits[2];
    int parity[3];
    int stopBits[2];
    int flow[3];
    int xon;
    int xoff;
};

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

// Every control of a panel, for what is done to all of them alike.
inline std::vector<int> AllIds(const PanelIds& panel) {
    std::vector<int> ids{panel.rate, panel.rateInfo, panel.xon, panel.xoff};
    for (const std::span<const int> group :
         {std::span<const int>(panel.labels), std::span<const int>(panel.dataBits), std::span<const int>(panel.parity),
          std::span<const int>(panel.stopBits), std::span<const int>(panel.flow)}) {
        ids.insert(ids.end(), group.begin(), group.end());
    }
    return ids;
}
