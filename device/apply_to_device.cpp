#include "device/apply_to_device.h"

#include "link/system_code_page.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <optional>

Result ApplyToDevice(DeviceLink& link, const ApplyCommands& commands, AppliedSettings& applied) {
    applied = {};
    std::array<ReplyBuffer, 2> lineReplies{};
    for (const DevicePort port : kDevicePorts) {
        if (Failed(link.SendCommand(lineReplies[Index(port)], commands.line[Index(port)]))) {
            return kResultFail;
        }
        ++applied.accepted;
    }
    for (const DevicePort port : kDevicePorts) {
        ReplyBuffer reply{};
        if (Failed(link.SendCommand(reply, commands.characters[Index(port)]))) {
            return kResultFail;
        }
        ++applied.accepted;
    }

    std::array<std::string, 2> rateErrors;
    for (const DevicePort port : kDevicePorts) {
        const std::optional<LineSettings> settings =
            ParseLineSettings(Payload(lineReplies[Index(port)]), SystemCodePage());
        if (!settings) {
            return link.ReportFailure({Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice});
        }
        rateErrors[Index(port)] = settings->rateError;
    }
    applied.rateErrors = std::move(rateErrors);
    return kResultOk;
}
