// The real window started by the launcher, as scripts/run starts it.

#include "tests/support/child_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A child process of `parent`; 0 while there is none.
pid_t ChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (command) state ppid ...: the command may hold blanks and parentheses of its own.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            return static_cast<pid_t>(std::stoi(entry.path().filename().string()));
        }
    }
    return 0;
}

// Whether the process has a handler of its own for `signal`.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
        }
    }
    return false;
}

TEST(LaunchWindow, QuitClosesTheWindowAndEndsWithStatusZero) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ChildProgram sim(TQ73_SIM_PATH, {"--launch", "--", TQ73SET_PATH});
    ASSERT_TRUE(sim.started());

    // Once the window is up it takes SIGTERM as a request to close; before, SIGTERM would simply end it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    pid_t window = 0;
    while ((window == 0 || !Catches(window, SIGTERM)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        window = window != 0 ? window : ChildOf(sim.pid());
    }
    ASSERT_NE(window, 0) << "the window did not start";
    ASSERT_TRUE(Catches(window, SIGTERM)) << "the window does not handle SIGTERM";

    sim.WriteInput("quit\n");
    EXPECT_EQ(sim.Wait(10s), 0) << sim.ErrorOutput();
}

} // namespace
