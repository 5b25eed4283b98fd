#include "device/read_back.h"

#include "device/load_device.h"

Result ReadBackApplied(DeviceLink& link, const ApplyCommands& sent, ReadBack& readBack) {
    readBack = {};
    for (const DevicePort port : kDevicePorts) {
        if (!sent.line[Index(port)].empty() &&
            Failed(ReadLineSettings(link, port, readBack.lines[Index(port)].emplace()))) {
            readBack.lines[Index(port)].reset();
            return kResultFail;
        }
    }
    for (const DevicePort port : kDevicePorts) {
        if (!sent.characters[Index(port)].empty() &&
            Failed(ReadFlowCharacters(link, port, readBack.characters[Index(port)].emplace()))) {
            readBack.characters[Index(port)].reset();
            return kResultFail;
        }
    }
    return kResultOk;
}
