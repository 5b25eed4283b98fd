/*
 * Reads settings back from the device in two ways. ReadBackApplied asks, through the load
 * functions, only for what the apply commands sent: line settings for each port first, then flow
 * characters. It fills the optional slots of the ReadBack and resets the slot that failed.
 * ReadSettingsNamingTheirPorts sends its own queries through QueryPort, which accepts a reply only
 * when its first field is the letter of the port asked, so a late reply to an earlier command is
 * not taken for it.
 */
#include "device/read_back.h"

#include "device/load_device.h"
#include "link/system_code_page.h"
#include "protocol/fields.h"

namespace {

// One port's reply to a query, when it names the port asked.
template <typename Settings>
std::optional<Settings> QueryPort(DeviceLink& link, DevicePort port, const std::string& query,
                                  std::optional<Settings> (*parse)(std::string_view, CodePage)) {
    ReplyBuffer reply{};
    if (Failed(link.SendCommand(reply, query))) {
        return std::nullopt;
    }
    const FieldList fields = SplitFields(Payload(reply), SystemCodePage());
    // Field 0 must be exactly the port's letter, so for port A a reply starting "B," or an empty
    // field list gives none without parsing.
    if (fields.empty() || fields[0] != std::string(1, Letter(port))) {
        return std::nullopt;
    }
    return parse(Payload(reply), SystemCodePage());
}

} // namespace

Result ReadBackApplied(DeviceLink& link, const ApplyCommands& sent, ReadBack& readBack) {
    // Cleared first, so the slots of commands that were not sent stay empty, as ReadBack promises.
    readBack = {};
    for (const DevicePort port : kDevicePorts) {
        if (!sent.line[Index(port)].empty() &&
            Failed(ReadLineSettings(link, port, readBack.lines[Index(port)].emplace()))) {
            // The reader was handed a freshly emplaced slot; resetting it keeps a partly filled
            // value from being reported.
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

std::optional<std::pair<std::array<LineSettings, 2>, std::array<FlowCharacters, 2>>>
ReadSettingsNamingTheirPorts(DeviceLink& link) {
    std::pair<std::array<LineSettings, 2>, std::array<FlowCharacters, 2>> settings;
    for (const DevicePort port : kDevicePorts) {
        std::optional<LineSettings> line = QueryPort(link, port, LineSettingsQuery(port), ParseLineSettings);
        // Flow characters are asked only after the line settings named the port. Since characters
        // is none whenever line is none, one check ends the whole read, and no half-filled pair is
        // returned.
        std::optional<FlowCharacters> characters =
            line ? QueryPort(link, port, FlowCharactersQuery(port), ParseFlowCharacters) : std::nullopt;
        if (!characters) {
            return std::nullopt;
        }
        settings.first[Index(port)] = std::move(*line);
        settings.second[Index(port)] = std::move(*characters);
    }
    return settings;
}
