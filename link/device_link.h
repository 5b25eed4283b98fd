#pragma once

#include "link/reporter.h"
#include "link/result.h"
#include "link/serial_port.h"
#include "protocol/reply_line.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Receives one reply line: after a successful exchange, its payload as a terminated text.
using ReplyBuffer = std::array<char, kLineBufferSize>;

// Failure codes of the exchange that are neither system error codes nor a device's two-digit error number
// (two reply bytes give at most 10 * 127 + 127 - 528 = 869).
namespace exchange_code {
inline constexpr int kTimedOut = -1;
inline constexpr int kCommandTooLong = 1001; // never sent: it would not fit the line buffer
inline constexpr int kReplyTooLong = 1002;   // no CR within 32 bytes; the rest is discarded before the next command
inline constexpr int kEmptyReply = 1003;     // a CR alone
} // namespace exchange_code

// The payload in a reply buffer: the text up to its terminator.
std::string_view Payload(const ReplyBuffer& reply);

// The one way to talk to the device: the open port and the command exchange over it. Every failure is shown
// through the reporter where it is detected, and kept: a caller that needs more than success or failure (a
// command line choosing its exit status) reads LastFailure rather than watching the reporter.
class DeviceLink {
public:
    explicit DeviceLink(Reporter& reporter, std::unique_ptr<SerialPort> port = CreateSerialPort());

    Result OpenPort(const std::string& port);
    void ClosePort();
    bool IsConnected() const { return m_bConnected; }

    Result SendCommand(ReplyBuffer& reply, std::string_view command);

    // A failure found above the exchange, in what a reply says (one without the fields it must carry): shown
    // and kept as the exchange's own are. Always fails.
    Result ReportFailure(const Report& report);
    // The last failure of OpenPort, SendCommand or ReportFailure; none once OpenPort or SendCommand succeeded.
    const std::optional<Report>& LastFailure() const { return m_lastFailure; }

private:
    struct Failure {
        int code;
        bool timedOut = false;
        bool system = false; // the code is the system's
    };

    Result Fail(const Failure& failure);
    bool ReadReplyLine(ReplyBuffer& reply, std::size_t& length, Failure& failure);

    Reporter& m_reporter;
    std::unique_ptr<SerialPort> m_hComm;
    bool m_bConnected = false;
    std::optional<Report> m_lastFailure;
};
