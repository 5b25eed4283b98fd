#pragma once

#include "cli/job.h"
#include "cli/setting.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The receipt's line for a device that set or apply wrote to, or tried to, done at `time`: one JSON object,
// without a line end. `before` and `after` are configuration files that apply takes (null when unknown), so that
// `jq .before` gives the file that undoes it.
std::string ReceiptLine(const PortResult& result, std::chrono::system_clock::time_point time);

// A receipt file, appended to: one line per device, written whole and flushed before the next device is asked,
// so that a program or a device that stops mid-batch loses no earlier line.
class Receipt {
public:
    // Opens `path` for appending, creating it; none, with the reason in `error`, when it cannot be.
    static std::unique_ptr<Receipt> Open(const std::string& path, std::string& error);
    ~Receipt();
    Receipt(const Receipt&) = delete;
    Receipt& operator=(const Receipt&) = delete;

    // False when the system did not take the line whole. Devices worked on at once may append at once.
    bool Append(const PortResult& result);
    const std::string& path() const { return m_path; }

private:
    Receipt(std::FILE* file, std::string path) : m_file(file), m_path(std::move(path)) {}

    std::mutex m_mutex;
    std::FILE* m_file;
    std::string m_path;
};

// A receipt is a line per device; a production line writes thousands, but not this many.
inline constexpr std::uintmax_t kMaxReceiptSize = 64 * 1024 * 1024;

// apply --undo: the settings of the `before` of the latest line of a receipt for the device with this serial
// number or, for a device that has none, of a device without one on this port. None, with the reason in `error`, when
// the receipt has no such line or a line that is no receipt line.
std::optional<std::vector<Setting>> UndoSettings(std::string_view receipt, const std::string& serial,
                                                 const std::string& port, std::string& error);
