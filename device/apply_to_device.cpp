#include "device/apply_to_device.h"

#include "link/system_code_page.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <optional>

Result ApplyToDevice(DeviceLink& link, const ApplyCommands& commands, AppliedSettings& applied) {
    applied = {};
    std::array<ReplyBuffer, 2> lineReplies{};
    for (int panel = 0; panel < 2; ++panel) {
        if (Failed(link.SendCommand(lineReplies[panel], commands.line[panel]))) {
            return kResultFail;
        }
        ++applied.accepted;
    }
    for (int panel = 0; panel < 2; ++panel) {
        ReplyBuffer reply{};
        if (Failed(link.SendCommand(reply, commands.characters[panel]))) {
            return kResultFail;
        }
        ++applied.accepted;
    }

    std::array<std::string, 2> rateErrors;
    for (int panel = 0; panel < 2; ++panel) {
        const std::optional<LineSettings> settings = ParseLineSettings(Payload(lineReplies[panel]), SystemCodePage());
        if (!settings) {
            return link.ReportFailure({Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice});
        }
        rateErrors[panel] = settings->rateError;
    }
    applied.rateErrors = std::move(rateErrors);
    return kResultOk;
}
