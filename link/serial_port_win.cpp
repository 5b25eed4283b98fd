#include "link/serial_port_win.h"

std::unique_ptr<SerialPort> CreateSerialPort() {
    return std::make_unique<SerialPortWin>();
}

// A COM port opens for one handle at a time; a second open is refused access.
bool HeldByAnother(int openError) {
    return openError == ERROR_ACCESS_DENIED || openError == ERROR_SHARING_VIOLATION;
}

SerialPortWin::~SerialPortWin() {
    Close();
}

// The device path, not the bare name: only COM1 to COM9 are found without it.
int SerialPortWin::Open(const std::string& port) {
    Close();
    const std::string path = "\\\\.\\" + port;
    m_hComm = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return m_hComm == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

void SerialPortWin::Close() {
    if (m_hComm != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hComm);
        m_hComm = INVALID_HANDLE_VALUE;
    }
}

void SerialPortWin::SetTimeouts(const CommTimeouts& timeouts) {
    COMMTIMEOUTS record{};
    GetCommTimeouts(m_hComm, &record);
    record.ReadIntervalTimeout = static_cast<DWORD>(timeouts.ReadIntervalTimeout);
    record.ReadTotalTimeoutMultiplier = static_cast<DWORD>(timeouts.ReadTotalTimeoutMultiplier);
    record.ReadTotalTimeoutConstant = static_cast<DWORD>(timeouts.ReadTotalTimeoutConstant);
    record.WriteTotalTimeoutMultiplier = static_cast<DWORD>(timeouts.WriteTotalTimeoutMultiplier);
    record.WriteTotalTimeoutConstant = static_cast<DWORD>(timeouts.WriteTotalTimeoutConstant);
    SetCommTimeouts(m_hComm, &record);
}

int SerialPortWin::DiscardInput() {
    return PurgeComm(m_hComm, PURGE_RXCLEAR) ? 0 : static_cast<int>(GetLastError());
}

// With write time-outs set, a write that ran out of time succeeds with fewer bytes written.
int SerialPortWin::Write(std::string_view bytes) {
    DWORD written = 0;
    if (!WriteFile(m_hComm, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return static_cast<int>(GetLastError());
    }
    return written == bytes.size() ? 0 : ERROR_TIMEOUT;
}

SerialPort::ReadStatus SerialPortWin::ReadByte(char& byte, int& error) {
    DWORD read = 0;
    if (!ReadFile(m_hComm, &byte, 1, &read, nullptr)) {
        error = static_cast<int>(GetLastError());
        return ReadStatus::Failed;
    }
    return read == 1 ? ReadStatus::Byte : ReadStatus::TimedOut;
}
