#pragma once

#include "link/serial_port.h"

#include <optional>
#include <termios.h>

class SerialPortUnix : public SerialPort {
public:
    ~SerialPortUnix() override;

    int Open(const std::string& port) override;
    void Close() override;
    void SetTimeouts(const CommTimeouts& timeouts) override;
    int DiscardInput() override;
    int Write(std::string_view bytes) override;
    ReadStatus ReadByte(char& byte, int& error) override;

    // Puts back the line as it was found and takes away the exclusivity, keeping the descriptor open: the
    // descriptor and this object may still be in a worker's hands.
    void PutBack() const;

private:
    void CloseDescriptor();
    int TakeExclusively();
    int SwitchOffLineDiscipline();

    int m_fd = -1;
    // The terminal settings found at open, put back at close; none for a port that is no terminal.
    std::optional<termios> m_found;
    bool m_exclusive = false;
    int m_slot = -1; // in the table of open ports
    CommTimeouts m_timeouts;
    bool m_replyAwaited = false; // a write has just gone out: nothing of its reply can be waiting yet
};
