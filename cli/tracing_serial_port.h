#pragma once

#include "link/serial_port.h"

#include <cstdio>
#include <memory>
#include <string>

// A serial port that writes every line sent ("> GINF") and received ("< OKTQ-73,TQ73-0001,123\r") to a file,
// with CR, LF and other unprintable bytes escaped, and passes everything on to the port it wraps. Where several
// ports are worked on at once, each line starts with the port's name ("ttyACM1 > GINF").
class TracingSerialPort : public SerialPort {
public:
    TracingSerialPort(std::unique_ptr<SerialPort> port, std::FILE* trace, bool namesPort = false);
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
    std::FILE* m_trace;
    bool m_namesPort;
    std::string m_prefix;
    std::string m_received;
};
