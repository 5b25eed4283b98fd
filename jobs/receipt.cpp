/*
 * Builds and reads the receipt's JSON lines. WritingLine and DoneLine turn a PortResult into a
 * line headed by the document head, time and stage. Receipt appends those lines under a mutex and
 * keeps the first write failure, so every later append fails. ReadReceipt turns the text back into
 * ReceiptRecords, recovering a whole line appended to a torn one. UndoSettings picks from those
 * records the `before` that undoes a device's latest write.
 */
#include "jobs/receipt.h"

#include "jobs/configuration.h"
#include "jobs/json_documents.h"
#include "text/showable_text.h"

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// How every line begins, and how lines began before they said their format.
const std::string kLineStart = "{\"format\":\"" + std::string(kReceiptDocument.format) + "\"";
constexpr std::string_view kOlderLineStart = "{\"time\":";

// "2026-12-13T05:20:07Z", in UTC whatever the zone: {fmt} writes a system_clock time in local time.
std::string UtcTime(std::chrono::system_clock::time_point time) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(std::chrono::system_clock::to_time_t(time)));
}

// ordered_json keeps insertion order, so the head's fields come before time and stage in the
// dumped line.
json Head(const char* stage, std::chrono::system_clock::time_point time) {
    json line = DocumentHead(kReceiptDocument);
    line["time"] = UtcTime(time);
    line["stage"] = stage;
    return line;
}

// Empty both when the key is missing and when its value is no string.
std::string Text(const json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_string() ? found->get<std::string>() : "";
}

bool NonEmptyArray(const json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_array() && !found->empty();
}

// Accepts only an object with `before`. A line with a format must carry exactly this format and
// integer version. A line with a format or a stage must have the stage `writing` or `done`.
std::optional<ReceiptRecord> RecordOf(std::string_view text) {
    std::string error;
    const std::optional<json> line = ParseStrictly(text, error);
    if (!line || !line->is_object() || !line->contains("before")) {
        return std::nullopt;
    }
    // Lines written before receipts said their format have none, and the earliest no stage either.
    const bool formatted = line->contains("format");
    const auto version = line->find("version");
    if (formatted && (Text(*line, "format") != kReceiptDocument.format || version == line->end() ||
                      !version->is_number_integer() || *version != kReceiptDocument.version)) {
        return std::nullopt;
    }
    const std::string stage = Text(*line, "stage");
    // An unformatted line without a stage is an old `done` line and passes with an empty stage, so
    // `writing` is false. An unformatted line with stage "x" is refused.
    if ((formatted || line->contains("stage")) && stage != "writing" && stage != "done") {
        return std::nullopt;
    }
    ReceiptRecord record;
    record.port = Text(*line, "port");
    record.serial = Text(*line, "serial");
    record.writing = stage == "writing";
    record.wrote = record.writing || NonEmptyArray(*line, "written") || !Text(*line, "unanswered").empty();
    // A `before` that is null or not an object leaves the field empty.
    if (const json& before = line->at("before"); before.is_object()) {
        record.before = before.dump();
    }
    return record;
}

// Where the last receipt line that begins within `text` begins; npos when none does.
std::size_t LastLineStart(std::string_view text) {
    // Takes the later of the two starts, since the torn text before it may hold either kind.
    const std::size_t formatted = text.rfind(kLineStart);
    const std::size_t older = text.rfind(kOlderLineStart);
    return formatted == std::string_view::npos ? older
           : older == std::string_view::npos   ? formatted
                                               : std::max(formatted, older);
}

} // namespace

// The result is converted to JSON once and only the device and `before` keys are copied; at()
// throws when the conversion lacks one. The replace handler writes invalid UTF-8 as U+FFFD instead
// of throwing.
std::string WritingLine(const PortResult& result, const std::vector<std::string>& commands,
                        std::chrono::system_clock::time_point time) {
    const json port = result;
    json line = Head("writing", time);
    for (const char* key : {"port", "serial", "link", "firmware", "hardwareId", "before"}) {
        line[key] = port.at(key);
    }
    line["writing"] = commands;
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string DoneLine(const PortResult& result, std::chrono::system_clock::time_point time) {
    json line = Head("done", time);
    // A result key that shares a head key's name replaces that key's value.
    line.update(json(result));
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::unique_ptr<Receipt> Receipt::Open(const std::string& path, std::string& error) {
    std::unique_ptr<AppendFile> file = AppendFile::Open(path, error);
    if (!file) {
        error = "cannot be written: " + error;
        return nullptr;
    }
    return std::unique_ptr<Receipt>(new Receipt(std::move(file), path));
}

bool Receipt::AppendWriting(const PortResult& result, const std::vector<std::string>& commands) {
    return Append(WritingLine(result, commands, std::chrono::system_clock::now()));
}

bool Receipt::AppendDone(const PortResult& result) {
    return Append(DoneLine(result, std::chrono::system_clock::now()));
}

bool Receipt::Append(const std::string& line) {
    // The lock keeps lines of devices appending at once whole and in order, and guards m_failure
    // for Failure.
    const std::lock_guard lock(m_mutex);
    // After one failed write, no later line is tried.
    if (!m_failure.empty()) {
        return false;
    }
    if (const std::string reason = m_file->Append(line + "\n"); !reason.empty()) {
        m_failure = ShowableText(m_path) + ": cannot be written: " + reason;
        return false;
    }
    return true;
}

std::string Receipt::Failure() const {
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

// Blank lines are passed over but still counted, so record and skip numbers match the file's
// lines.
std::vector<ReceiptRecord> ReadReceipt(std::string_view text, std::vector<std::string>& skipped) {
    std::vector<ReceiptRecord> records;
    for (std::size_t number = 1; !text.empty(); ++number) {
        // A last line without '\n' runs to the text's end. For "ab", end is 2 and remove_prefix
        // takes min(3, 2), never passing the end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        std::optional<ReceiptRecord> record = RecordOf(line);
        if (!record) {
            // A line torn by a write cut short, with a whole line appended to it: the whole line is its last record.
            const std::size_t last = LastLineStart(line);
            // Start 0 is the line that already failed, so it is not retried. For a torn `{"time":`
            // fragment followed by a whole formatted line, rfind finds the latter and that tail
            // becomes the record, numbered as this line. The skip is reported either way.
            const bool appended = last != 0 && last != std::string::npos && (record = RecordOf(line.substr(last)));
            skipped.push_back(
                "line " + std::to_string(number) +
                (appended ? " begins with a torn line, which is skipped" : " is no receipt line, and is skipped"));
        }
        if (record) {
            record->number = number;
            records.push_back(std::move(*record));
        }
    }
    return records;
}

// Scans the records in file order. A `writing` line of the device is pending until a later `done`
// line clears it, and a `done` line that wrote becomes the latest. A pending line wins at the end,
// since its commands may have gone without a `done` line after them.
UndoFinding UndoSettings(const std::vector<ReceiptRecord>& records, const std::string& serial,
                         const std::string& port) {
    const ReceiptRecord* latest = nullptr;
    const ReceiptRecord* pending = nullptr;
    bool seen = false;
    for (const ReceiptRecord& record : records) {
        // A line with a serial number is another device's, whatever port it was on.
        if (record.serial != serial || (serial.empty() && record.port != port)) {
            continue;
        }
        seen = true;
        // A line without `before` still counts as seen, giving NothingWritten rather than NoLine,
        // but can never be the one chosen.
        if (record.before.empty()) {
            continue;
        }
        if (record.writing) {
            pending = &record;
        } else {
            // A `done` line that wrote nothing still clears the pending line, leaving the earlier
            // latest in place.
            pending = nullptr;
            latest = record.wrote ? &record : latest;
        }
    }
    latest = pending != nullptr ? pending : latest;
    const std::string device =
        serial.empty() ? "the device on " + port : "the device with serial number " + serial + " (" + port + ")";
    UndoFinding finding;
    if (latest == nullptr) {
        finding.kind = seen ? UndoFinding::Kind::NothingWritten : UndoFinding::Kind::NoLine;
        finding.error = "has no line for " + device + " that wrote to it";
        return finding;
    }
    std::string error;
    if (std::optional<std::vector<Setting>> settings = ParseConfiguration(latest->before, error)) {
        finding.kind = UndoFinding::Kind::Settings;
        finding.settings = std::move(*settings);
    } else {
        finding.kind = UndoFinding::Kind::Unreadable;
        finding.error = "line " + std::to_string(latest->number) + ", for " + device + ": " + error;
    }
    return finding;
}
