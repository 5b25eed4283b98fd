/*
 * Wraps a serial port so that each command sent and each reply line received goes to a trace
 * function as one escaped line. Received bytes collect until a CR, the next write, a failed or
 * timed-out read, a close or destruction flushes them, so a reply read byte by byte still shows as
 * one line.
 */
#include "link/tracing_serial_port.h"

#include "text/showable_text.h"

namespace {

std::string Escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Other control bytes and every byte from 0x7F up go through EscapedByte, and a
            // backslash is doubled, so no escape is ambiguous.
            text += EscapedByte(byte);
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

TracingSerialPort::TracingSerialPort(std::unique_ptr<SerialPort> port, Trace trace, bool namesPort)
    : m_port(std::move(port)), m_trace(std::move(trace)), m_namesPort(namesPort) {}

TracingSerialPort::~TracingSerialPort() {
    FlushReceived();
}

int TracingSerialPort::Open(const std::string& port) {
    // The prefix is set at each open, so the name shown is that of the port last opened.
    m_prefix = m_namesPort ? port + " " : "";
    return m_port->Open(port);
}

void TracingSerialPort::Close() {
    FlushReceived();
    m_port->Close();
}

void TracingSerialPort::SetTimeouts(const CommTimeouts& timeouts) {
    m_port->SetTimeouts(timeouts);
}

int TracingSerialPort::DiscardInput() {
    return m_port->DiscardInput();
}

int TracingSerialPort::Write(std::string_view bytes) {
    // Bytes received without a closing CR are shown before the command, keeping the trace in
    // order.
    FlushReceived();
    // The command goes out with its CR, which the trace does not show.
    m_trace(m_prefix + "> " + Escaped(bytes.substr(0, bytes.find('\r'))) + "\n");
    return m_port->Write(bytes);
}

SerialPort::ReadStatus TracingSerialPort::ReadByte(char& byte, int& error) {
    const ReadStatus status = m_port->ReadByte(byte, error);
    if (status == ReadStatus::Byte) {
        m_received += byte;
        if (byte == '\r') {
            // A CR ends a reply line, so the line is shown at once with its CR escaped as \r.
            FlushReceived();
        }
    } else {
        FlushReceived();
        m_trace(m_prefix + "< " +
                (status == ReadStatus::TimedOut ? "(nothing more within the time-out)" : "(the port failed)") + "\n");
    }
    return status;
}

void TracingSerialPort::FlushReceived() {
    if (!m_received.empty()) {
        m_trace(m_prefix + "< " + Escaped(m_received) + "\n");
        m_received.clear();
    }
}
