#pragma once

#include "jobs/append_file.h"
#include "jobs/port_result.h"
#include "jobs/receipt_record.h"
#include "jobs/setting.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A receipt is a journal written ahead, a JSON object per line (format "tq73ctl-receipt"). A device that is about
// to be written gets a `writing` line, with what it holds and the commands about to go, before the first of them
// is sent; every device tried gets a `done` line when it is done, with what became of it, as a run's JSON says it
// of a port. Lines of devices worked on at once come in the order they were written, each whole. `before` and
// `after` are configuration files that apply takes (null when unknown), so that `jq .before` gives the file that
// undoes a line.

// The `writing` line of a device that is about to be sent `commands`, at `time`, without a line end.
std::string WritingLine(const PortResult& result, const std::vector<std::string>& commands,
                        std::chrono::system_clock::time_point time);
// The `done` line of a device, at `time`, without a line end.
std::string DoneLine(const PortResult& result, std::chrono::system_clock::time_point time);

// A receipt file, appended to. Each line is durable before the append returns; the first line that cannot be
// written gives the receipt up, and every later append fails at once, so that nothing more is written that it
// cannot record.
class Receipt {
public:
    // Opens `path` (a regular file) for appending, creating it; none, with the reason in `error`, when it
    // cannot be.
    static std::unique_ptr<Receipt> Open(const std::string& path, std::string& error);

    // False when the receipt did not take the line. Devices worked on at once may append at once.
    bool AppendWriting(const PortResult& result, const std::vector<std::string>& commands);
    bool AppendDone(const PortResult& result);

    // "line.jsonl: cannot be written: No space left on device" once the receipt has been given up; empty before.
    std::string Failure() const;

private:
    Receipt(std::unique_ptr<AppendFile> file, std::string path) : m_file(std::move(file)), m_path(std::move(path)) {}
    bool Append(const std::string& line);

    std::unique_ptr<AppendFile> m_file;
    std::string m_path;
    mutable std::mutex m_mutex;
    std::string m_failure;
};

// A receipt is a line or two per device; a production line writes thousands, but not this many bytes.
inline constexpr std::uintmax_t kMaxReceiptSize = 64 * 1024 * 1024;

// A receipt's lines. A line that is no receipt line (a line torn by a write cut short, or text that is no
// JSON object with a `before`, of another format or version, nested deeper than a configuration) is skipped, and
// said in `skipped`; of a torn line that a whole line was appended to, the whole line is read. Lines written
// before receipts had stages are `done` lines; those written before they said their format are read alike.
std::vector<ReceiptRecord> ReadReceipt(std::string_view text, std::vector<std::string>& skipped);

// What apply --undo finds in a receipt for one device, by serial number or, for a device that has none, by its
// port among the lines of devices without one.
struct UndoFinding {
    enum class Kind {
        Settings,       // the `before` of its latest line whose commands were or may have been written
        NothingWritten, // lines of the device, none of which wrote to it: it already matched, or was refused first
        NoLine,         // no line of the device at all
        Unreadable,     // that `before` is no configuration
    };
    Kind kind = Kind::NoLine;
    std::vector<Setting> settings{};
    // Why there are no settings: "has no line for the device on ttyACM0 that wrote to it".
    std::string error{};
};
UndoFinding UndoSettings(const std::vector<ReceiptRecord>& records, const std::string& serial, const std::string& port);
