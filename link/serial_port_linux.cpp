#include "link/serial_port_linux.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// Not a terminal (or a node whose ioctls nobody answers): there is no line discipline to change.
bool IsNoTerminal(int error) {
    return error == ENOTTY || error == EINVAL;
}

bool IsHangUp(short revents) {
    return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !(revents & POLLIN);
}

// The ports open now, for PutBackOpenPorts. A port is opened and registered, and unregistered and closed, under
// the registry's lock: whoever puts the ports back sees each port whole or not at all, and each is put back once.
constexpr std::size_t kOpenPortSlots = 64;
SerialPortUnix* g_openPorts[kOpenPortSlots];

std::mutex& Registry() {
    // Never destroyed: PutBackOpenPorts keeps it locked until the program ends.
    static auto* registry = new std::mutex;
    return *registry;
}

} // namespace

void PutBackOpenPorts() {
    Registry().lock();
    for (SerialPortUnix*& port : g_openPorts) {
        if (port != nullptr) {
            port->PutBack();
            port = nullptr;
        }
    }
}

std::unique_ptr<SerialPort> CreateSerialPort() {
    return std::make_unique<SerialPortUnix>();
}

// flock refuses a port another program locked; the kernel refuses to open one in exclusive mode.
bool HeldByAnother(int openError) {
    return openError == EWOULDBLOCK || openError == EBUSY;
}

SerialPortUnix::~SerialPortUnix() {
    Close();
}

int SerialPortUnix::Open(const std::string& port) {
    Close();
    const std::lock_guard registered(Registry());
    const std::string path = "/dev/" + port;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    m_fd = fd;
    int error = TakeExclusively();
    if (error == 0) {
        error = SwitchOffLineDiscipline();
    }
    // A Windows COM port opens with an empty receive buffer; a tty keeps what arrived while it was closed.
    if (error == 0) {
        error = DiscardInput();
    }
    if (error != 0) {
        CloseDescriptor();
        return error;
    }
    for (std::size_t slot = 0; slot < kOpenPortSlots && m_slot < 0; ++slot) {
        if (g_openPorts[slot] == nullptr) {
            g_openPorts[slot] = this;
            m_slot = static_cast<int>(slot);
        }
    }
    return 0;
}

// flock excludes every other opener that asks, root included; TIOCEXCL also stops those that do not ask.
int SerialPortUnix::TakeExclusively() {
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        return errno;
    }
    if (ioctl(m_fd, TIOCEXCL) != 0) {
        return IsNoTerminal(errno) ? 0 : errno;
    }
    m_exclusive = true;
    return 0;
}

// Switches off everything the line discipline would do to the bytes, and nothing else: speed, character
// size, parity, stop bits and hardware handshake stay as the system opened the port.
int SerialPortUnix::SwitchOffLineDiscipline() {
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) {
        return IsNoTerminal(errno) ? 0 : errno;
    }
    m_found = tio;
    tio.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    tio.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | BRKINT | PARMRK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(m_fd, TCSANOW, &tio) == 0 ? 0 : errno;
}

// The port may be a console with a login on it, or someone else's next to open: it gets back its line
// discipline and loses the exclusivity. After a hang-up both fail with EIO, and there is nothing to put back.
void SerialPortUnix::Close() {
    m_replyAwaited = false;
    const std::lock_guard registered(Registry());
    if (m_slot >= 0) {
        g_openPorts[m_slot] = nullptr;
        m_slot = -1;
    }
    CloseDescriptor();
}

void SerialPortUnix::CloseDescriptor() {
    if (m_fd < 0) {
        return;
    }
    PutBack();
    ::close(m_fd);
    m_fd = -1;
    m_exclusive = false;
    m_found.reset();
}

// Only what this open changed is undone: the exclusivity may be another program's. Nothing of this object
// changes, so a worker still reading the port meanwhile reads what it read before.
void SerialPortUnix::PutBack() const {
    if (m_fd < 0) {
        return;
    }
    if (m_exclusive) {
        ioctl(m_fd, TIOCNXCL);
    }
    if (m_found) {
        tcsetattr(m_fd, TCSANOW, &*m_found);
    }
}

// What is waiting now came after the last reply was read (its late rest, the LF after its CR) and would
// otherwise be read as the start of the next reply.
int SerialPortUnix::DiscardInput() {
    if (tcflush(m_fd, TCIFLUSH) != 0 && !IsNoTerminal(errno)) {
        return errno;
    }
    return 0;
}

void SerialPortUnix::SetTimeouts(const CommTimeouts& timeouts) {
    m_timeouts = timeouts;
}

int SerialPortUnix::Write(std::string_view bytes) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeouts.WriteTotalTimeoutMultiplier *
                                                                       static_cast<int>(bytes.size()) +
                                                                   m_timeouts.WriteTotalTimeoutConstant);
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno != EAGAIN) {
            return errno;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return ETIMEDOUT;
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) {
            return errno;
        }
        if (ready > 0 && IsHangUp(pfd.revents) && !(pfd.revents & POLLOUT)) {
            return EIO;
        }
    }
    m_replyAwaited = true;
    return 0;
}

SerialPort::ReadStatus SerialPortUnix::ReadByte(char& byte, int& error) {
    // Reading first keeps the common case, a byte already waiting, to a single system call. With VMIN and
    // VTIME at 0 an empty queue reads as 0 bytes; only after poll said "readable" does 0 mean a hang-up. Right
    // after a write the reply cannot have come yet, so the first read would only say so: it waits first.
    bool waitFirst = std::exchange(m_replyAwaited, false);
    for (bool readable = false;;) {
        if (!waitFirst) {
            const ssize_t got = ::read(m_fd, &byte, 1);
            if (got == 1) {
                return ReadStatus::Byte;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno != EAGAIN) {
                error = errno;
                return ReadStatus::Failed;
            }
            if (readable) {
                if (got == 0) {
                    error = EIO;
                    return ReadStatus::Failed;
                }
                return ReadStatus::TimedOut;
            }
        }
        waitFirst = false;
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, m_timeouts.ReadTotalTimeoutConstant + m_timeouts.ReadTotalTimeoutMultiplier);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return ReadStatus::Failed;
        }
        if (ready == 0) {
            return ReadStatus::TimedOut;
        }
        if (IsHangUp(pfd.revents)) {
            error = EIO;
            return ReadStatus::Failed;
        }
        readable = true;
    }
}
