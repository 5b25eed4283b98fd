#pragma once

#include "app/qt/port_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

// Every control of a port panel, in the order of ForEachControl.
inline std::vector<QWidget*> PanelWidgets(const PortPanel& panel) {
    std::vector<QWidget*> widgets;
    ForEachControl([&widgets](QWidget* widget) { widgets.push_back(widget); }, panel);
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
