#pragma once

#include "device/device_state.h"

// A loaded TQ-73 on ttyACM0: port A 9600,8,N,1,N with XON 11 and XOFF 13; port B 38400,7,E,2,H with 01 and 7F.
inline DeviceState LoadedDevice() {
    return {"ttyACM0",
            {"Firmware Version 1.23", "TQ73-0001", "TQ-73"},
            {LineSettings{"9600", "8", "N", "1", "N", "0.00"}, LineSettings{"38400", "7", "E", "2", "H", "0.16"}},
            {FlowCharacters{"11", "13"}, FlowCharacters{"01", "7F"}}};
}
