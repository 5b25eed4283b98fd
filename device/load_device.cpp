#include "device/load_device.h"

#include "link/system_code_page.h"
#include "protocol/identification.h"
#include "text/messages.h"

#include <optional>

namespace {

Result Unsupported(DeviceLink& link) {
    return link.ReportFailure({Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice});
}

} // namespace

Result IdentifyDevice(DeviceLink& link, DeviceIdentity& identity) {
    ReplyBuffer reply{};
    if (Failed(link.SendCommand(reply, "GINF"))) {
        return kResultFail;
    }
    Identification id = CheckIdentification(Payload(reply), SystemCodePage());
    identity = {std::move(id.firmwareText), std::move(id.hardwareId), std::move(id.model)};
    return id.status == Identification::Status::Supported ? kResultOk : Unsupported(link);
}

Result LoadSettings(DeviceLink& link, const LoadListener& listener) {
    const CodePage codePage = SystemCodePage();
    for (const DevicePort port : kDevicePorts) {
        ReplyBuffer reply{};
        if (Failed(link.SendCommand(reply, LineSettingsQuery(port)))) {
            return kResultFail;
        }
        const std::optional<LineSettings> settings = ParseLineSettings(Payload(reply), codePage);
        if (!settings) {
            return Unsupported(link);
        }
        listener.lineSettings(port, *settings);

        if (Failed(link.SendCommand(reply, FlowCharactersQuery(port)))) {
            return kResultFail;
        }
        const std::optional<FlowCharacters> characters = ParseFlowCharacters(Payload(reply), codePage);
        if (!characters) {
            return Unsupported(link);
        }
        listener.flowCharacters(port, *characters);
    }
    return kResultOk;
}

Result LoadDevice(DeviceLink& link, const LoadListener& listener, DeviceIdentity& identity) {
    DeviceIdentity found;
    if (Failed(IdentifyDevice(link, found)) || Failed(LoadSettings(link, listener))) {
        return kResultFail;
    }
    identity = std::move(found);
    return kResultOk;
}
