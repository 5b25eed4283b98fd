/*
 * Declares the Windows serial port, which keeps its one file handle and its slot in the table of
 * handles that PutBackOpenPorts closes.
 */
#pragma once

#include "link/serial_port.h"

#include <windows.h>

class SerialPortWin : public SerialPort {
public:
    ~SerialPortWin() override;

    int Open(const std::string& port) override;
    void Close() override;
    void SetTimeouts(const CommTimeouts& timeouts) override;
    int DiscardInput() override;
    int Write(std::string_view bytes) override;
    ReadStatus ReadByte(char& byte, int& error) override;

private:
    HANDLE m_hComm = INVALID_HANDLE_VALUE;
    int m_slot = -1; // in the table of open ports
};
