#pragma once

#include "link/serial_port.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A serial port that tells every line sent ("> GINF\n") and received ("< OKTQ-73,TQ73-0001,123\r\n") to `trace`,
// with CR, LF and other unprintable bytes escaped, and passes everything on to the port it wraps. Where several
// ports are worked on at once, each line starts with the port's name ("ttyACM1 > GINF\n").
class TracingSerialPort : public SerialPort {
public:
    using Trace = std::function<void(std::string_view line)>;

    TracingSerialPort(std::unique_ptr<SerialPort> port, Trace trace, bool namesPort = false);
    ~TracingSerialPort() override;

    int Open(const std::string& port) override;
    void Close() override;
    void SetTimeouts(const CommTimeouts& timeouts) override;
    int DiscardInput() override;
    int Write(std::string_view bytes) override;
    ReadStatus ReadByte(char& byte, int& error) override;

private:
    void FlushReceived();

    std::unique_ptr<SerialPort> m_port;
    Trace m_trace;
    bool m_namesPort;
    std::string m_prefix;
    std::string m_received;
};
