// The port names a user gives on Linux: a name as it is, a path under /dev as the node it leads to.
#include "ports/port_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Links in a folder of their own, to /dev/null (a node under /dev) and elsewhere.
class PortNames : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/port-names-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        fs::create_symlink("/dev/null", folder / "absolute");
        fs::create_symlink("absolute", folder / "relative");
        fs::create_symlink("/tmp", folder / "outside");
        fs::create_symlink("loop", folder / "loop");
        fs::create_symlink(folder / "none", folder / "dangling");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(PortNames, AreNodesUnderDevOrRefusedWithTheReason) {
    struct NameCase {
        std::string given;
        const char* port;    // none when refused
        const char* refusal; // the end of the reason
    };
    for (const NameCase& c : {
             NameCase{"ttyACM0", "ttyACM0", ""},
             NameCase{"/dev/null", "null", ""},
             NameCase{"/dev/../dev/./null", "null", ""},
             NameCase{(folder / "absolute").string(), "null", ""},
             NameCase{(folder / "relative").string(), "null", ""},
             NameCase{(folder / "outside").string(), nullptr, " is no device under /dev"},
             NameCase{"/tmp", nullptr, " is no device under /dev"},
             NameCase{(folder / "dangling").string(), nullptr, ": No such file or directory"},
             NameCase{"/dev/no-such-port", nullptr, ": No such file or directory"},
             NameCase{(folder / "loop").string(), nullptr, ": too many links"},
         }) {
        SCOPED_TRACE(c.given);
        std::string error;
        const std::optional<std::string> port = PortNamed(c.given, error);
        if (c.port != nullptr) {
            EXPECT_EQ(port, c.port) << error;
            continue;
        }
        EXPECT_FALSE(port);
        EXPECT_TRUE(error.starts_with(c.given)) << error;
        EXPECT_TRUE(error.ends_with(c.refusal)) << error;
    }
}

} // namespace
