// The program itself started as a user starts it, with and without a display.

#include "tests/support/case_name.h"
#include "tests/support/child_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// True when an X server listens on the abstract socket that goes by the name of its socket file.
bool AbstractSocketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address),
                                 offsetof(sockaddr_un, sun_path) + 1 + path.size()) == 0;
    close(fd);
    return answers;
}

// A display no X server answers at. The numbers start well above those xvfb-run picks for itself.
std::string DisplayWithoutServer() {
    for (int number = 473;; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!std::filesystem::exists(socket) && !AbstractSocketAnswers(socket)) {
            return ":" + std::to_string(number);
        }
    }
}

// Sets the environment variable, or removes it for no value.
void SetEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// Starts the program as a user would with DISPLAY and QT_QPA_PLATFORM as given (unset for none), no Wayland display,
// and Qt's plugin loader telling what it does or not.
class ProgramStart : public testing::Test {
protected:
    void Start(const std::optional<std::string>& display, const std::optional<std::string>& platform,
               bool pluginMessages = false) {
        SetEnvironment("DISPLAY", display);
        SetEnvironment("WAYLAND_DISPLAY", std::nullopt);
        SetEnvironment("QT_QPA_PLATFORM", platform);
        SetEnvironment("QT_DEBUG_PLUGINS", pluginMessages ? std::optional<std::string>("1") : std::nullopt);
        m_program.emplace(TQ73_SET_PATH, std::vector<std::string>{});
        ASSERT_TRUE(m_program->started());
    }

    std::optional<ChildProgram> m_program;
};

struct NoDisplayCase {
    const char* name;
    std::optional<std::string> display; // DISPLAY
    std::string named;                  // how the line names the display
    friend void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<NoDisplayCase> NoDisplayCases() {
    const std::string free = DisplayWithoutServer();
    return {{"Unset", std::nullopt, "(DISPLAY is not set)"},
            {"Empty", "", "(DISPLAY is not set)"},
            {"NoServerThere", free, "at DISPLAY=\"" + free + "\""}};
}

class StartWithoutDisplay : public ProgramStart, public testing::WithParamInterface<NoDisplayCase> {};

TEST_P(StartWithoutDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().display, std::nullopt));
    EXPECT_EQ(m_program->Wait(), 1);
    EXPECT_EQ(m_program->ErrorOutput(), "TQ-73set: no display could be opened " + GetParam().named +
                                            "; run it in a desktop session or under xvfb-run\n");
}

INSTANTIATE_TEST_SUITE_P(Displays, StartWithoutDisplay, testing::ValuesIn(NoDisplayCases()), CaseName());

// What Qt says while the application is being built is held back until it has been built, and then passed on:
// with the plugin loader's messages switched on, its line about the platform plugin comes once the program runs.
TEST_F(ProgramStart, WithADisplayItRunsAndPassesOnWhatQtSaidMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt, "offscreen", true));
    constexpr std::string_view kLoaded = "libqoffscreen.so\" loaded library";
    std::string error;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (error.find(kLoaded) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        error += m_program->ErrorOutput();
    }
    EXPECT_THAT(error, testing::HasSubstr(kLoaded));
    m_program->Signal(SIGKILL);
    EXPECT_EQ(m_program->Wait(), 128 + SIGKILL) << "it was still running";
}

} // namespace
