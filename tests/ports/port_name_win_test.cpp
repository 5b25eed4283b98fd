// The port names a user gives on Windows: COM numbers, in any case, or their device paths.
#include "ports/port_name.h"

#include <gtest/gtest.h>

namespace {

// One name as a user might type it, and the COM name that PortNamed must give for it.
struct NameCase {
    const char* given;
    const char* port; // none when refused
};

TEST(PortNames, AreComNumbersInAnyCaseOrTheirDevicePaths) {
    const NameCase cases[] = {
        {"COM5", "COM5"},     {"com12", "COM12"},          {"\\\\.\\COM5", "COM5"},  {"\\\\.\\cOm256", "COM256"},
        {"COM1", "COM1"},     {"COM257", nullptr},         {"COM0", nullptr},        {"COM05", nullptr},
        {"COM", nullptr},     {"COM5x", nullptr},          {"COM-5", nullptr},       {"COM99999999999", nullptr},
        {"LPT1", nullptr},    {"\\\\.\\", nullptr},        {"\\\\?\\COM5", nullptr}, {"/dev/ttyS0", nullptr},
        {"ttyACM0", nullptr}, {"\\\\.\\COM5\\x", nullptr},
    };
    for (const NameCase& c : cases) {
        std::string error;
        const std::optional<std::string> port = PortNamed(c.given, error);
        if (c.port != nullptr) {
            EXPECT_EQ(port, c.port) << c.given;
        } else {
            EXPECT_FALSE(port) << c.given;
            // Every refusal carries the same message, which quotes the given name and shows both
            // accepted forms.
            EXPECT_EQ(error, std::string("'") + c.given + "' is no COM port: name it as COM5 or \\\\.\\COM5");
        }
    }
}

} // namespace
