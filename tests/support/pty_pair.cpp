/*
 * Opens a pseudo-terminal master and lets the test play the device on it while the code under test
 * opens the slave. WriteToHost sends bytes to the slave side, and ReadFromHost collects what the
 * host has written. AnswerNextCommand runs one such exchange on a thread of its own.
 */
#include "tests/support/pty_pair.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

PtyPair::PtyPair() {
    // O_NOCTTY keeps the master from becoming this process's controlling terminal; O_CLOEXEC keeps
    // it out of the child programs the tests start.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname gives a path such as "/dev/pts/3", and substr(5) leaves "pts/3".
    m_port = std::string(ptsname(m_master)).substr(5); // without "/dev/"
}

PtyPair::~PtyPair() {
    CloseMaster();
}

void PtyPair::WriteToHost(const std::string& bytes) const {
    if (::write(m_master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("short write to the pty master");
    }
}

std::string PtyPair::ReadFromHost(int waitMs) const {
    std::string bytes;
    pollfd pfd{m_master, POLLIN, 0};
    // Only the first poll waits the full waitMs; each later one waits 20 ms, so reading ends once
    // the host has paused for 20 ms. With the default 200 ms and bytes at 50 ms, the call returns
    // about 20 ms after the last byte.
    for (int wait = waitMs; ::poll(&pfd, 1, wait) > 0 && (pfd.revents & POLLIN); wait = 20) {
        char buffer[256];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void PtyPair::CloseMaster() {
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

std::jthread AnswerNextCommand(const PtyPair& pty, std::string reply, std::string* command) {
    // The thread holds `pty` by reference, so the PtyPair must outlive the returned jthread, which
    // joins when it is destroyed.
    return std::jthread([&pty, reply = std::move(reply), command] {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        std::string line;
        while (line.find('\r') == std::string::npos && Clock::now() < deadline) {
            line += pty.ReadFromHost(20);
        }
        if (command != nullptr) {
            *command = line;
        }
        // Without a CR before the deadline nothing is answered, although `*command` still gets the
        // partial line.
        if (line.find('\r') != std::string::npos) {
            pty.WriteToHost(reply);
        }
    });
}
