#include "cli/configuration.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kFormat = "tq73ctl";
constexpr int kVersion = 1;
constexpr const char* kPortKeys[] = {"a", "b"};
// Read-only: shown by `get`, never written to the device.
constexpr std::string_view kRateError = "rateError";

json PortJson(const LineSettings& line, const FlowCharacters& characters) {
    return {{"rate", line.rate}, {"data", line.dataBits}, {"parity", line.parity},   {"stop", line.stopBits},
            {"flow", line.flow}, {"xon", characters.xon}, {"xoff", characters.xoff}, {kRateError, line.rateError}};
}

bool ReadPort(const json& port, int panel, std::vector<Setting>& settings, std::string& error) {
    const std::string where = kPortKeys[panel];
    if (!port.is_object()) {
        error = "\"" + where + "\" must be an object of settings";
        return false;
    }
    for (const auto& [key, value] : port.items()) {
        if (key == kRateError) {
            continue;
        }
        const std::optional<Setting::Field> field = FieldNamed(key);
        if (!field) {
            error = "\"" + where + "\" has no setting \"" + key + "\"";
            return false;
        }
        if (value.is_string()) {
            settings.push_back({panel, *field, value.get<std::string>()});
        } else if (*field == Setting::Field::Rate && value.is_number_unsigned()) {
            settings.push_back({panel, *field, std::to_string(value.get<std::uint64_t>())});
        } else {
            error = "\"" + where + "." + key + "\" must be a text";
            return false;
        }
    }
    return true;
}

} // namespace

std::string ConfigurationJson(const DeviceState& state) {
    const json document = {
        {"format", kFormat},
        {"version", kVersion},
        {"device",
         {{"port", state.port}, {"firmware", state.identity.firmwareText}, {"hardwareId", state.identity.hardwareId}}},
        {"a", PortJson(state.lines[0], state.characters[0])},
        {"b", PortJson(state.lines[1], state.characters[1])},
    };
    // A device's text need not be UTF-8; what is not is replaced rather than refused.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<Setting>> ParseConfiguration(std::string_view text, std::string& error) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!document.is_object() || document.value("format", "") != kFormat) {
        error = "not a tq73ctl configuration (\"format\": \"tq73ctl\" is missing)";
        return std::nullopt;
    }
    if (document.value("version", 0) != kVersion) {
        error = "a configuration of another version (this tq73ctl reads version " + std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    std::vector<Setting> settings;
    for (const auto& [key, value] : document.items()) {
        if (key == "format" || key == "version" || key == "device") {
            continue;
        }
        const int panel = key == "a" ? 0 : key == "b" ? 1 : -1;
        if (panel < 0) {
            error = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
        if (!ReadPort(value, panel, settings, error)) {
            return std::nullopt;
        }
    }
    return settings;
}

LoadListener KeepIn(DeviceState& state) {
    return {[&state](int panel, const LineSettings& line) { state.lines[panel] = line; },
            [&state](int panel, const FlowCharacters& characters) { state.characters[panel] = characters; }};
}
