/*
 * Turns each device's result into one JSON line appended to a receipt file, and reads receipt text
 * back: UndoSettings finds the latest line matching a device and parses its before object as a
 * configuration.
 */
#include "cli/receipt.h"

#include "cli/configuration.h"
#include "cli/output.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

using json = nlohmann::ordered_json;

// "2026-12-13T05:20:07Z".
std::string UtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const sys_seconds seconds = floor<std::chrono::seconds>(time);
    const sys_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

json StateJson(const std::optional<DeviceState>& state) {
    // An absent state is JSON null, which UndoSettings skips as a before.
    return state ? ConfigurationJson(*state) : json(nullptr);
}

std::string Text(const json& line, const char* key) {
    const auto found = line.find(key);
    // A missing key or a non-string value reads as empty, so a line without a serial matches a
    // device without one.
    return found != line.end() && found->is_string() ? found->get<std::string>() : "";
}

} // namespace

std::string ReceiptLine(const PortResult& result, std::chrono::system_clock::time_point time) {
    const json line = {{"time", UtcTime(time)},
                       {"port", result.port},
                       {"serial", result.names.serialNumber},
                       {"link", result.names.lastingPort},
                       {"firmware", DeviceText(result.probe.firmware)},
                       {"before", StateJson(result.before)},
                       {"after", StateJson(result.after)},
                       {"written", result.written},
                       {"verified", result.verified},
                       {"status", static_cast<int>(result.status)},
                       {"message", result.message}};
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::unique_ptr<Receipt> Receipt::Open(const std::string& path, std::string& error) {
    // "ab" creates the file when missing and puts every write at its end, leaving earlier lines
    // untouched.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        error = "cannot be written";
        return nullptr;
    }
    return std::unique_ptr<Receipt>(new Receipt(file, path));
}

Receipt::~Receipt() {
    std::fclose(m_file);
}

bool Receipt::Append(const PortResult& result) {
    // The line is built before the lock is taken, so only the write and flush hold it and lines
    // from devices appended at once never interleave.
    const std::string line = ReceiptLine(result, std::chrono::system_clock::now()) + "\n";
    const std::lock_guard lock(m_mutex);
    return std::fwrite(line.data(), 1, line.size(), m_file) == line.size() && std::fflush(m_file) == 0;
}

std::optional<std::vector<Setting>> UndoSettings(std::string_view receipt, const std::string& serial,
                                                 const std::string& port, std::string& error) {
    std::optional<json> before;
    std::size_t number = 0;
    while (!receipt.empty()) {
        ++number;
        const std::size_t end = std::min(receipt.find('\n'), receipt.size());
        const std::string_view text = receipt.substr(0, end);
        receipt.remove_prefix(std::min(end + 1, receipt.size()));
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        // Without exceptions, text that is not JSON parses to a discarded value, which is not an
        // object and so gives the error below.
        const json line = json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("before")) {
            error = "line " + std::to_string(number) + " is no receipt line";
            return std::nullopt;
        }
        // A line with a serial number is another device's, whatever port it was on.
        const bool same = Text(line, "serial") == serial && (!serial.empty() || Text(line, "port") == port);
        // Later matching lines replace earlier ones, so the latest wins; a matching line whose
        // before is null keeps the earlier one.
        if (same && line["before"].is_object()) {
            before = line["before"];
        }
    }
    const std::string device =
        serial.empty() ? "the device on " + port : "the device with serial number " + serial + " (" + port + ")";
    if (!before) {
        error = "has no line for " + device;
        return std::nullopt;
    }
    // The before object is dumped back to text so it goes through the same parser as a
    // configuration file.
    std::optional<std::vector<Setting>> settings = ParseConfiguration(before->dump(), error);
    if (!settings) {
        error = "the line for " + device + ": " + error;
    }
    return settings;
}
