#include "link/serial_port_win.h"

#include <atomic>

namespace {

// The handles open now, for a console's Ctrl-C handler to close. It runs on a thread of its own, so each handle
// is taken by one atomic exchange: by Close or by the handler, never by both.
constexpr std::size_t kOpenPortSlots = 64;
std::atomic<HANDLE> g_openPorts[kOpenPortSlots];

} // namespace

void PutBackOpenPorts() {
    for (std::atomic<HANDLE>& slot : g_openPorts) {
        if (const HANDLE handle = slot.exchange(nullptr)) {
            CloseHandle(handle);
        }
    }
}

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
    if (m_hComm == INVALID_HANDLE_VALUE) {
        return static_cast<int>(GetLastError());
    }
    for (std::size_t slot = 0; slot < kOpenPortSlots && m_slot < 0; ++slot) {
        HANDLE empty = nullptr;
        if (g_openPorts[slot].compare_exchange_strong(empty, m_hComm)) {
            m_slot = static_cast<int>(slot);
        }
    }
    return 0;
}

void SerialPortWin::Close() {
    if (m_hComm == INVALID_HANDLE_VALUE) {
        return;
    }
    // Closed here unless the Ctrl-C handler has closed it already.
    const bool mine = m_slot < 0 || g_openPorts[m_slot].exchange(nullptr) == m_hComm;
    if (mine) {
        CloseHandle(m_hComm);
    }
    m_hComm = INVALID_HANDLE_VALUE;
    m_slot = -1;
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
