#pragma once

// What the Windows tests need of the simulators that tests/wine/serve-simulators serves behind COM ports: where
// their transcripts are, what a simulator received, and the settings a case starts from.

#include <string>
#include <vector>

// A Linux path as Wine's drive Z: reaches it.
std::string WinePath(std::string path);

// What a simulator received after the object was made, from its transcript.
class ReceivedSince {
public:
    explicit ReceivedSince(const std::string& port);
    std::vector<std::string> Commands() const;

private:
    std::string Text() const;
    std::string m_path;
    std::size_t m_start = 0;
};

// Writes the settings every case starts from to the simulator behind `port`, which keeps what earlier tests
// wrote: port A 9600 8N1 without flow control, XON 11, XOFF 13; port B 38400 7E2 with RTS-CTS, 01 and 7F. A
// simulator that refuses or ignores them is left as it is.
void ArrangeSimulator(const std::string& port);
