/*
 * Turns a configuration file into Settings. ReadTextFile bounds the size before and while reading;
 * ParseStrictly parses with a callback that refuses deep nesting and a key twice in one object;
 * ReadHeader checks format and version before any other key is looked at; ReadKey then sends each
 * top-level key, in the file's order, to the device or port reader, which appends to one settings
 * list. The first refusal stops the whole parse and leaves its reason in `error`.
 */
#include "jobs/configuration.h"

#include "jobs/json_documents.h"
#include "jobs/read_file.h"
#include "text/showable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using json = nlohmann::ordered_json;

// ReadHeader compares the document's "format" and "version" with these.
constexpr std::string_view kFormat = kConfigurationDocument.format;
constexpr int kVersion = kConfigurationDocument.version;
// Read-only: shown by `get`, never written to the device.
constexpr std::string_view kRateError = "rateError";
// For the reader only: who the file was saved from. A text each.
constexpr std::string_view kDeviceKeys[] = {"port", "serial", "link", "firmware", "hardwareId"};
// A configuration is two levels deep, a receipt line three; anything much deeper is neither, and is refused
// before it costs memory.
constexpr int kMaxDepth = 8;

// Built in one string: GCC 12 at -O3 takes `"\"" + text + "\""` for a copy that may overlap itself (-Wrestrict).
std::string Quoted(std::string_view key) {
    // The key goes through ShowableText before it is quoted, as parse failures' text does.
    const std::string shown = ShowableText(key);
    std::string quoted;
    quoted.reserve(shown.size() + 2);
    quoted += '"';
    quoted += shown;
    quoted += '"';
    return quoted;
}

// Only checks types: known device keys must be texts; no setting comes from "device".
bool ReadDevice(const json& device, std::string& error) {
    if (!device.is_object()) {
        error = "\"device\" must be an object";
        return false;
    }
    // A later version may say more of the device: what is written for the reader only cannot change a setting,
    // so a key not known here is passed over.
    for (const auto& [key, value] : device.items()) {
        // "serial": 7 is refused as "device.serial" must be a text; "serial": "A1" passes; an
        // unknown key such as "colour": 5 passes whatever its type.
        if (std::ranges::find(kDeviceKeys, key) != std::end(kDeviceKeys) && !value.is_string()) {
            error = "\"device." + key + "\" must be a text";
            return false;
        }
    }
    return true;
}

// `where` is the port's key, as in messages such as "<key>.rate" must be a text.
bool ReadPort(const json& port, DevicePort devicePort, std::vector<Setting>& settings, std::string& error) {
    const std::string where(Key(devicePort));
    if (!port.is_object()) {
        error = "\"" + where + "\" must be an object of settings";
        return false;
    }
    for (const auto& [key, value] : port.items()) {
        const std::optional<SettingField> field = FieldNamed(key);
        // rateError is accepted as a key yet never turned into a setting.
        if (!field && key != kRateError) {
            error = "\"" + where + "\" has no setting " + Quoted(key);
            return false;
        }
        if (value.is_string()) {
            if (field) {
                settings.push_back({devicePort, *field, value.get<std::string>()});
            }
        } else if (field == SettingField::Rate && value.is_number_unsigned()) {
            settings.push_back({devicePort, *field, std::to_string(value.get<std::uint64_t>())});
        } else {
            error = "\"" + where + "." + key + "\" must be a text";
            return false;
        }
    }
    return true;
}

// "format" and "version" say what the document is, before any of its settings is read.
bool ReadHeader(const json& document, std::string& error) {
    // A non-object document, such as a bare array, gets the same message as a missing "format".
    if (!document.is_object() || !document.contains("format")) {
        error = "not a tq73ctl configuration (\"format\": \"tq73ctl\" is missing)";
        return false;
    }
    const json& format = document.at("format");
    if (!format.is_string()) {
        error = "\"format\" must be a string";
        return false;
    }
    if (format.get_ref<const std::string&>() != kFormat) {
        error = "not a tq73ctl configuration (\"format\" is " + Quoted(format.get_ref<const std::string&>()) +
                ", not \"tq73ctl\")";
        return false;
    }
    if (!document.contains("version")) {
        error = "\"version\" is missing";
        return false;
    }
    const json& version = document.at("version");
    // 1.0 parses as a floating number and is refused here, though equal to a whole one.
    if (!version.is_number_integer()) {
        error = "\"version\" must be a whole number";
        return false;
    }
    if (version != kVersion) {
        error = "a configuration of another version (this tq73ctl reads version " + std::to_string(kVersion) + ")";
        return false;
    }
    return true;
}

bool ReadKey(const std::string& key, const json& value, std::vector<Setting>& settings, std::string& error) {
    // Already checked by ReadHeader, which runs before any key.
    if (key == "format" || key == "version") {
        return true;
    }
    if (key == "device") {
        return ReadDevice(value, error);
    }
    for (const DevicePort port : kDevicePorts) {
        if (key == Key(port)) {
            return ReadPort(value, port, settings, error);
        }
    }
    error = "unknown key " + Quoted(key);
    return false;
}

} // namespace

// The callback runs on each parse event; a Refusal thrown from it leaves json::parse and is caught
// apart from the library's own failures. `keys` is a stack with one set per object still open.
std::optional<json> ParseStrictly(std::string_view text, std::string& error) {
    struct Refusal {
        std::string reason;
    };
    std::vector<std::set<std::string>> keys; // of each object open
    const auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        const bool object = event == json::parse_event_t::object_start;
        // A container that would open at depth kMaxDepth is refused before any of its contents is
        // read.
        if ((object || event == json::parse_event_t::array_start) && depth == kMaxDepth) {
            throw Refusal{"not a configuration: nested more than " + std::to_string(kMaxDepth) + " levels deep"};
        }
        if (object) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second) {
            throw Refusal{"the key " + Quoted(parsed.get<std::string>()) + " comes twice"};
        }
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const Refusal& refusal) {
        error = refusal.reason;
    } catch (const json::exception& failure) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ...": the part after the id.
        std::string_view what = failure.what();
        // The clamp keeps remove_prefix within the text.
        what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
        error = "not JSON: " + ShowableText(what);
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::uintmax_t maxSize, std::string& error) {
    namespace fs = std::filesystem;
    // Whole MiB: a maxSize of 1048576 reads "is larger than 1 MiB".
    const std::string tooLarge = "is larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code) {
        error = "cannot be read (" + code.message() + ")";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a directory";
        return std::nullopt;
    }
    // Only a regular file is sized beforehand; anything else goes on to the bounded read.
    if (fs::is_regular_file(status) && fs::file_size(path, code) > maxSize) {
        error = tooLarge;
        return std::nullopt;
    }
    // A pipe has no size beforehand: it is read up to one byte past the limit.
    std::string reason;
    // With maxSize 1048576, a pipe giving 2 MiB yields 1048577 bytes, which the size check below
    // refuses.
    std::optional<std::string> text = ReadUpTo(path, static_cast<std::size_t>(maxSize) + 1, reason);
    if (!text) {
        error = "cannot be read (" + reason + ")";
        return std::nullopt;
    }
    if (text->size() > maxSize) {
        error = tooLarge;
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ReadConfigurationFile(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadTextFile(path, kMaxConfigurationSize, error);
    // "is a directory" becomes "is a directory, not a configuration file"; "is larger than 1 MiB"
    // gains ": no configuration is".
    if (!text && (error.starts_with("is a directory") || error.starts_with("is larger"))) {
        error += error.starts_with("is a directory") ? ", not a configuration file" : ": no configuration is";
    }
    return text;
}

std::optional<std::vector<Setting>> ParseConfiguration(std::string_view text, std::string& error) {
    const std::optional<json> document = ParseStrictly(text, error);
    // The header is checked first, so a file of another format is named as such rather than for an
    // unknown key.
    if (!document || !ReadHeader(*document, error)) {
        return std::nullopt;
    }
    std::vector<Setting> settings;
    // ordered_json keeps the file's key order, so settings come in the order written and the first
    // bad key is the one reported.
    for (const auto& [key, value] : document->items()) {
        if (!ReadKey(key, value, settings, error)) {
            return std::nullopt;
        }
    }
    return settings;
}
