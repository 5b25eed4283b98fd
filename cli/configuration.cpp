#include "cli/configuration.h"

#include "cli/json_documents.h"
#include "text/showable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kFormat = kConfigurationDocument.format;
constexpr int kVersion = kConfigurationDocument.version;
// Read-only: shown by `get`, never written to the device.
constexpr std::string_view kRateError = "rateError";
// For the reader only: who the file was saved from. A text each.
constexpr std::string_view kDeviceKeys[] = {"port", "serial", "link", "firmware", "hardwareId"};
// A configuration is two levels deep, a receipt line three; anything much deeper is neither, and is refused
// before it costs memory.
constexpr std::size_t kMaxDepth = 8;

std::string Quoted(std::string_view key) {
    return "\"" + ShowableText(key) + "\"";
}

// Builds the document as nlohmann's own parser would, but refuses a key that comes twice in one object (the
// parser would keep the last silently) and nesting deeper than a configuration has.
class StrictBuilder : public nlohmann::json_sax<json> {
public:
    json& document() { return m_document; }
    const std::string& error() const { return m_error; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        if (m_open.back()->contains(key)) {
            m_error = "the key " + Quoted(key) + " comes twice";
            return false;
        }
        m_key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ...": the part after the id.
        std::string_view what = failure.what();
        what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
        m_error = "not JSON: " + ShowableText(what);
        return false;
    }

private:
    json* Put(json value) {
        if (m_open.empty()) {
            m_document = std::move(value);
            return &m_document;
        }
        json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        return &(parent[m_key] = std::move(value));
    }
    bool Open(json container) {
        if (m_open.size() == kMaxDepth) {
            m_error = "not a configuration: nested more than " + std::to_string(kMaxDepth) + " levels deep";
            return false;
        }
        // A container on the stack gets no sibling until it is closed, so the pointer stays valid.
        m_open.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        m_open.pop_back();
        return true;
    }

    json m_document;
    std::vector<json*> m_open;
    std::string m_key;
    std::string m_error;
};

} // namespace

std::optional<json> ParseStrictly(std::string_view text, std::string& error) {
    StrictBuilder builder;
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true)) {
        error = builder.error();
        return std::nullopt;
    }
    return std::move(builder.document());
}

namespace {

bool ReadDevice(const json& device, std::string& error) {
    if (!device.is_object()) {
        error = "\"device\" must be an object";
        return false;
    }
    // A later version may say more of the device: what is written for the reader only cannot change a setting,
    // so a key not known here is passed over.
    for (const auto& [key, value] : device.items()) {
        if (std::ranges::find(kDeviceKeys, key) != std::end(kDeviceKeys) && !value.is_string()) {
            error = "\"device." + key + "\" must be a text";
            return false;
        }
    }
    return true;
}

bool ReadPort(const json& port, DevicePort devicePort, std::vector<Setting>& settings, std::string& error) {
    const std::string where(Key(devicePort));
    if (!port.is_object()) {
        error = "\"" + where + "\" must be an object of settings";
        return false;
    }
    for (const auto& [key, value] : port.items()) {
        const std::optional<Setting::Field> field = FieldNamed(key);
        if (!field && key != kRateError) {
            error = "\"" + where + "\" has no setting " + Quoted(key);
            return false;
        }
        if (value.is_string()) {
            if (field) {
                settings.push_back({devicePort, *field, value.get<std::string>()});
            }
        } else if (field == Setting::Field::Rate && value.is_number_unsigned()) {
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

std::optional<std::string> ReadTextFile(const std::string& path, std::uintmax_t maxSize, std::string& error) {
    namespace fs = std::filesystem;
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
    if (fs::is_regular_file(status) && fs::file_size(path, code) > maxSize) {
        error = tooLarge;
        return std::nullopt;
    }
    // A pipe has no size beforehand: it is read up to one byte past the limit.
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(maxSize) + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file && !file.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > maxSize) {
        error = tooLarge;
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ReadConfigurationFile(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadTextFile(path, kMaxConfigurationSize, error);
    if (!text && (error.starts_with("is a directory") || error.starts_with("is larger"))) {
        error += error.starts_with("is a directory") ? ", not a configuration file" : ": no configuration is";
    }
    return text;
}

std::optional<std::vector<Setting>> ParseConfiguration(std::string_view text, std::string& error) {
    const std::optional<json> document = ParseStrictly(text, error);
    if (!document || !ReadHeader(*document, error)) {
        return std::nullopt;
    }
    std::vector<Setting> settings;
    for (const auto& [key, value] : document->items()) {
        if (!ReadKey(key, value, settings, error)) {
            return std::nullopt;
        }
    }
    return settings;
}
