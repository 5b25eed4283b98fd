/*
 * Reads a device's identity and both ports' settings over a link, one query and its reply at a
 * time. LoadDevice identifies with GINF first. LoadSettings then reads port A's line settings and
 * characters, then port B's, handing each to the listener as soon as it is parsed. A failed
 * exchange stops the load at once. So does a reply lacking its fields, which is reported as an
 * unsupported device.
 */
#include "device/load_device.h"

#include "link/system_code_page.h"
#include "protocol/identification.h"
#include "text/messages.h"

#include <optional>

namespace {

Result Unsupported(DeviceLink& link) {
    return link.ReportFailure({Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice});
}

// One query and its reply's fields; a reply without the fields it must carry is an unsupported device.
template <typename Settings>
Result Read(DeviceLink& link, const std::string& query, std::optional<Settings> (*parse)(std::string_view, CodePage),
            Settings& settings) {
    ReplyBuffer reply{};
    if (Failed(link.SendCommand(reply, query))) {
        return kResultFail;
    }
    // The caller's settings are overwritten only when parsing succeeds, so on failure they are
    // left as they were.
    std::optional<Settings> read = parse(Payload(reply), SystemCodePage());
    if (!read) {
        return Unsupported(link);
    }
    settings = std::move(*read);
    return kResultOk;
}

} // namespace

Result IdentifyDevice(DeviceLink& link, DeviceIdentity& identity) {
    ReplyBuffer reply{};
    if (Failed(link.SendCommand(reply, "GINF"))) {
        return kResultFail;
    }
    Identification id = CheckIdentification(Payload(reply), SystemCodePage());
    // The identity is filled even for an unsupported device, so a caller can show what it said it
    // was.
    identity = {std::move(id.firmwareText), std::move(id.hardwareId), std::move(id.model)};
    return id.status == Identification::Status::Supported ? kResultOk : Unsupported(link);
}

Result ReadLineSettings(DeviceLink& link, DevicePort port, LineSettings& settings) {
    return Read(link, LineSettingsQuery(port), ParseLineSettings, settings);
}

Result ReadFlowCharacters(DeviceLink& link, DevicePort port, FlowCharacters& characters) {
    return Read(link, FlowCharactersQuery(port), ParseFlowCharacters, characters);
}

Result LoadSettings(DeviceLink& link, const LoadListener& listener) {
    for (const DevicePort port : kDevicePorts) {
        LineSettings settings;
        if (Failed(ReadLineSettings(link, port, settings))) {
            return kResultFail;
        }
        // Port A's values reach the listener before port B is queried, so a failure on B leaves A
        // already delivered.
        listener.lineSettings(port, settings);
        FlowCharacters characters;
        if (Failed(ReadFlowCharacters(link, port, characters))) {
            return kResultFail;
        }
        listener.flowCharacters(port, characters);
    }
    return kResultOk;
}

Result LoadDevice(DeviceLink& link, const LoadListener& listener, DeviceIdentity& identity) {
    DeviceIdentity found;
    if (Failed(IdentifyDevice(link, found)) || Failed(LoadSettings(link, listener))) {
        return kResultFail;
    }
    // The caller's identity changes only when the whole load succeeds, though the listener may
    // already have received some ports.
    identity = std::move(found);
    return kResultOk;
}
