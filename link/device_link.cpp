#include "link/device_link.h"

#include "text/messages.h"

#include <cstring>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

} // namespace

std::string_view Payload(const ReplyBuffer& reply) {
    return std::string_view(reply.data(), strnlen(reply.data(), reply.size()));
}

DeviceLink::DeviceLink(Reporter& reporter, std::unique_ptr<SerialPort> port)
    : m_reporter(reporter), m_hComm(std::move(port)) {}

Result DeviceLink::OpenPort(const std::string& port) {
    m_lastFailure.reset();
    const int error = m_hComm->Open(port);
    if (error != 0) {
        return ReportFailure({Report::Kind::OpenFailed, error, msg::Format(msg::kOpenFailed, error), true});
    }
    m_hComm->SetTimeouts(CommTimeouts{});
    m_bConnected = true;
    return kResultOk;
}

void DeviceLink::ClosePort() {
    m_hComm->Close();
    m_bConnected = false;
}

Result DeviceLink::SendCommand(ReplyBuffer& reply, std::string_view command) {
    m_lastFailure.reset();
    if (!m_bConnected) {
        return ReportFailure({Report::Kind::NotConnected, 0, msg::kNotConnected});
    }

    std::array<char, kLineBufferSize> line;
    if (command.size() > kMaxCommandLength) {
        return Fail({exchange_code::kCommandTooLong});
    }
    std::memcpy(line.data(), command.data(), command.size());
    line[command.size()] = kCR;
    line[command.size() + 1] = '\0';
    // A reply that came after its time-out, or the rest of an overlong one, must not pass for this one's.
    if (const int error = m_hComm->DiscardInput(); error != 0) {
        return Fail({error, false, true});
    }
    if (const int error = m_hComm->Write(std::string_view(line.data(), command.size() + 1)); error != 0) {
        return Fail({error, false, true});
    }

    std::size_t length = 0;
    Failure failure{};
    if (!ReadReplyLine(reply, length, failure)) {
        return Fail(failure);
    }
    if (length == 0) {
        return Fail({exchange_code::kEmptyReply});
    }
    const ReplyStatus status = ReadReplyStatus(std::string_view(reply.data(), length));
    if (!status.ok) {
        return Fail({status.errorNumber});
    }
    // The payload, with its terminator, to the front of the buffer.
    std::memmove(reply.data(), status.payload.data(), status.payload.size() + 1);
    return kResultOk;
}

// Reads one byte per call up to the CR, which becomes the terminator. LFs before the first byte are passed
// over: a reply never begins with one, but the LF after a device's last CR may come just after the discard.
// Every read counts, so an exchange waits for no more bytes than the buffer holds.
bool DeviceLink::ReadReplyLine(ReplyBuffer& reply, std::size_t& length, Failure& failure) {
    std::size_t i = 0;
    for (std::size_t reads = 0; reads < reply.size(); ++reads) {
        int error = 0;
        switch (m_hComm->ReadByte(reply[i], error)) {
        case SerialPort::ReadStatus::Failed:
            failure = {error, false, true};
            return false;
        case SerialPort::ReadStatus::TimedOut:
            failure = {exchange_code::kTimedOut, true};
            return false;
        case SerialPort::ReadStatus::Byte:
            break;
        }
        if (reply[i] == kCR) {
            reply[i] = '\0';
            length = i;
            return true;
        }
        if (i > 0 || reply[i] != kLF) {
            ++i;
        }
    }
    failure = {exchange_code::kReplyTooLong};
    return false;
}

Result DeviceLink::Fail(const Failure& failure) {
    if (failure.timedOut) {
        return ReportFailure({Report::Kind::TimedOut, failure.code, msg::kNothingReceived});
    }
    return ReportFailure(
        {Report::Kind::ExchangeFailed, failure.code, msg::Format(msg::kExchangeFailed, failure.code), failure.system});
}

Result DeviceLink::ReportFailure(const Report& report) {
    m_lastFailure = report;
    m_reporter.Show(report);
    return kResultFail;
}
