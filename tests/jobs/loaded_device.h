#pragma once

#include "device/device_state.h"

#include <array>

// A loaded TQ-73 on ttyACM0: port A 9600,8,N,1,N with XON 11 and XOFF 13; port B 38400,7,E,2,H with 01 and 7F.
inline DeviceState LoadedDevice() {
    return {"ttyACM0",
            {"Firmware Version 1.23", "TQ73-0001", "TQ-73"},
            {LineSettings{"9600", "8", "N", "1", "N", "0.00"}, LineSettings{"38400", "7", "E", "2", "H", "0.16"}},
            {FlowCharacters{"11", "13"}, FlowCharacters{"01", "7F"}}};
}

// A TQ-73's lines with codes on port B that the window has no button for: parity X and flow Q.
inline const std::array<LineSettings, 2> kLinesWithoutButtons = {LineSettings{"9600", "8", "N", "1", "N", "0.00"},
                                                                 LineSettings{"38400", "7", "X", "2", "Q", "0.00"}};
// Its flow characters: XON 11 and XOFF 13 on port A, 01 and 7F on port B.
inline const std::array<FlowCharacters, 2> kFlowCharacters = {FlowCharacters{"11", "13"}, FlowCharacters{"01", "7F"}};
