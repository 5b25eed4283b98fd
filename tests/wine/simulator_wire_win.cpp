/*
 * Reads the transcripts that the simulators write under the directory in TQ73_SIMULATOR_LOGS,
 * reached through Wine's Z: drive, and sends a fixed set of settings commands to a simulator's
 * port. ReceivedSince notes how long the transcript is when it is made, and Commands later returns
 * only the "> " lines added after that point. A test therefore makes it before acting and reads it
 * afterwards. ArrangeSimulator opens the port through DeviceLink and sends four commands without
 * looking at the replies.
 */
#include "tests/wine/simulator_wire_win.h"

#include "link/device_link.h"
#include "tests/support/recording_reporter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

// Only the drive letter is put in front, so the path must be absolute: "/tmp/logs/com3.log"
// becomes "Z:\tmp\logs\com3.log".
std::string WinePath(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return "Z:" + path;
}

ReceivedSince::ReceivedSince(const std::string& port) {
    const char* logs = std::getenv("TQ73_SIMULATOR_LOGS");
    if (logs == nullptr) {
        ADD_FAILURE() << "TQ73_SIMULATOR_LOGS is not set: the simulators are served by ctest's fixture";
        return;
    }
    std::string name = port;
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The transcript is named after the port in lower case, so "COM3" reads "<logs>/com3.log".
    m_path = WinePath(std::string(logs) + "/" + name + ".log");
    m_start = Text().size();
}

std::vector<std::string> ReceivedSince::Commands() const {
    std::vector<std::string> commands;
    const std::string text = Text().substr(m_start);
    // Splits on '\n' and also keeps a last line that has no newline: "> SBRTA\n< OK\n> SX" gives
    // "SBRTA" and "SX".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.starts_with("> ")) {
            commands.push_back(line.substr(2));
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return commands;
}

std::string ReceivedSince::Text() const {
    // Binary mode keeps offsets as byte counts, so m_start and the later text agree.
    std::ifstream file(m_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void ArrangeSimulator(const std::string& port) {
    RecordingReporter reporter;
    DeviceLink link{reporter};
    // An ASSERT in a void helper returns only from this function, so the calling test goes on
    // running.
    ASSERT_EQ(link.OpenPort(port), kResultOk) << port;
    for (const char* command : {"SBRTA,9600,8,N,1,N", "SXCHA,11,13", "SBRTB,38400,7,E,2,H", "SXCHB,01,7F"}) {
        ReplyBuffer reply{};
        link.SendCommand(reply, command);
    }
}
