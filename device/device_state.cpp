/*
 * Builds a load listener that stores each port's settings and characters in the given DeviceState.
 */
#include "device/device_state.h"

LoadListener KeepIn(DeviceState& state) {
    return {
        [&state](DevicePort port, const LineSettings& line) { state.lines[Index(port)] = line; },
        [&state](DevicePort port, const FlowCharacters& characters) { state.characters[Index(port)] = characters; }};
}
