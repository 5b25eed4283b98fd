#pragma once

#include <string>
#include <thread>

// A pseudo-terminal pair for tests: the test holds the master and plays the device; the code under test
// opens the slave by its port name (`pts/N`, i.e. /dev/pts/N).
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int Master() const { return m_master; }
    const std::string& Port() const { return m_port; }

    void WriteToHost(const std::string& bytes) const;
    // Everything the host has written so far, waiting up to `waitMs` for the first byte.
    std::string ReadFromHost(int waitMs = 200) const;
    void CloseMaster();

private:
    int m_master = -1;
    std::string m_port;
};

// Plays the device for one exchange, from a thread of its own: waits up to two seconds for the host's command
// line (up to its CR), keeps it in `*command` when given, and answers it with `reply`, so that the reply
// arrives after the command went out, as a device's does. Joined when the returned thread goes.
std::jthread AnswerNextCommand(const PtyPair& pty, std::string reply, std::string* command = nullptr);
