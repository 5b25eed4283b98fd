/*
 * Sends a plan's settings commands to the device in a fixed order. It counts how many were
 * accepted and keeps the rate error each line settings answer carried.
 */
#include "device/apply_to_device.h"

#include "link/system_code_page.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <optional>

namespace {

// Sends the command unless it is empty, counting it when the device accepts it.
Result SendUnlessEmpty(DeviceLink& link, ReplyBuffer& reply, const std::string& command, AppliedSettings& applied) {
    if (command.empty()) {
        return kResultOk;
    }
    if (Failed(link.SendCommand(reply, command))) {
        return kResultFail;
    }
    ++applied.accepted;
    return kResultOk;
}

} // namespace

Result ApplyToDevice(DeviceLink& link, const ApplyCommands& commands, AppliedSettings& applied) {
    applied = {};
    // Line replies are kept past the sending loop because they are parsed only once all four
    // commands have gone out. A characters reply is not needed afterwards, so each one uses a
    // fresh buffer.
    std::array<ReplyBuffer, 2> lineReplies{};
    for (const DevicePort port : kDevicePorts) {
        if (Failed(SendUnlessEmpty(link, lineReplies[Index(port)], commands.line[Index(port)], applied))) {
            return kResultFail;
        }
    }
    for (const DevicePort port : kDevicePorts) {
        ReplyBuffer reply{};
        if (Failed(SendUnlessEmpty(link, reply, commands.characters[Index(port)], applied))) {
            return kResultFail;
        }
    }

    // The rate errors are gathered here and moved into applied only at the end. On an unparsable
    // answer, applied.rateErrors stays as the reset at the start left it.
    std::array<std::string, 2> rateErrors;
    for (const DevicePort port : kDevicePorts) {
        if (commands.line[Index(port)].empty()) {
            continue;
        }
        const std::optional<LineSettings> settings =
            ParseLineSettings(Payload(lineReplies[Index(port)]), SystemCodePage());
        if (!settings) {
            applied.shortReply = port;
            return link.ReportFailure({Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice});
        }
        rateErrors[Index(port)] = settings->rateError;
    }
    applied.rateErrors = std::move(rateErrors);
    return kResultOk;
}
