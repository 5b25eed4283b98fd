/*
 * Test helpers that flatten a port panel into a list of its controls and read back which buttons
 * of a radio group are checked.
 */
#pragma once

#include "app/qt/port_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <iterator>
#include <vector>

// Every control of a port panel.
inline std::vector<QWidget*> PanelWidgets(const PortPanel& panel) {
    // The order is fixed: labels, rate box, rate info, then the data bits, parity, stop bits and
    // flow buttons, then the xon and xoff fields. Callers that compare these lists depend on it.
    std::vector<QWidget*> widgets(std::begin(panel.labels), std::end(panel.labels));
    widgets.insert(widgets.end(), {panel.rate, panel.rateInfo});
    widgets.insert(widgets.end(), std::begin(panel.dataBits), std::end(panel.dataBits));
    widgets.insert(widgets.end(), std::begin(panel.parity), std::end(panel.parity));
    widgets.insert(widgets.end(), std::begin(panel.stopBits), std::end(panel.stopBits));
    widgets.insert(widgets.end(), std::begin(panel.flow), std::end(panel.flow));
    widgets.insert(widgets.end(), {panel.xon, panel.xoff});
    return widgets;
}

// Which buttons of a radio group are checked, in the group's order.
template <std::size_t N> std::vector<bool> Checked(QRadioButton* const (&buttons)[N]) {
    std::vector<bool> checked;
    for (QRadioButton* button : buttons) {
        checked.push_back(button->isChecked());
    }
    return checked;
}
