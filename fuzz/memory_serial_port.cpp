/*
 * Plays a scripted device for the fuzzers. Reads walk m_next through the script and act on escape
 * pairs. Writes record every command and may take a 'W' failure, and m_received gathers the bytes
 * read since the last successful write. Once a hang-up mark is met, m_hungUp makes every later
 * read and write fail.
 */
#include "fuzz/memory_serial_port.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr char kEscape = '\xFF';

int ErrorCode(char byte) {
    // Adds 1 so an error byte of 0 still gives a nonzero failure code.
    return 1 + static_cast<unsigned char>(byte);
}

} // namespace

MemorySerialPort::MemorySerialPort(std::string_view script) : m_script(script) {}

int MemorySerialPort::Open(const std::string&) {
    return 0;
}

void MemorySerialPort::Close() {}

void MemorySerialPort::SetTimeouts(const CommTimeouts&) {}

bool MemorySerialPort::EscapeIs(char event) const {
    return m_next + 1 < m_script.size() && m_script[m_next] == kEscape && m_script[m_next + 1] == event;
}

int MemorySerialPort::DiscardInput() {
    if (!EscapeIs('D')) {
        return 0;
    }
    const std::size_t end = m_script.find("\xFF"
                                          "D",
                                          m_next + 2);
    // Moves to just past the closing mark; with none, the rest of the script is thrown away.
    m_next = end == std::string_view::npos ? m_script.size() : end + 2;
    return 0;
}

int MemorySerialPort::Write(std::string_view bytes) {
    m_writes.emplace_back(bytes);
    if (m_hungUp) {
        return EIO;
    }
    if (EscapeIs('W')) {
        m_next += 2;
        return m_next < m_script.size() ? ErrorCode(m_script[m_next++]) : ErrorCode(0);
    }
    m_received.clear();
    return 0;
}

SerialPort::ReadStatus MemorySerialPort::ReadByte(char& byte, int& error) {
    for (;;) {
        if (EscapeIs('W')) {
            // A write-failure mark that no write took is skipped together with its code byte,
            // clamped at the script's end.
            m_next = std::min(m_next + 3, m_script.size());
        } else if (EscapeIs('D')) {
            m_next += 2;
        } else {
            break;
        }
    }
    if (m_hungUp || EscapeIs('H')) {
        m_hungUp = true;
        m_next = m_script.size();
        error = EIO;
        return ReadStatus::Failed;
    }
    if (ScriptEnded()) {
        return ReadStatus::TimedOut;
    }
    if (EscapeIs('T')) {
        m_next += 2;
        return ReadStatus::TimedOut;
    }
    if (EscapeIs('E')) {
        m_next += 2;
        error = m_next < m_script.size() ? ErrorCode(m_script[m_next++]) : ErrorCode(0);
        return ReadStatus::Failed;
    }
    // A doubled escape delivers a single 0xFF byte.
    if (EscapeIs(kEscape)) {
        ++m_next;
    }
    byte = m_script[m_next++];
    m_received += byte;
    return ReadStatus::Byte;
}
