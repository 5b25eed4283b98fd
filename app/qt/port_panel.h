#pragma once

#include "app/panel_ids.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The widgets of one device port's settings (index 0: port A, 1: port B), filled from its PanelIds.
using PortPanel = PanelOf<QLabel*, QComboBox*, QRadioButton*, QLineEdit*>;
