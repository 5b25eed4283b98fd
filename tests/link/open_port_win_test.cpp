#include "link/device_link.h"
#include "tests/link/simulator_port.h"
#include "tests/support/exchanges.h"
#include "tests/support/recording_reporter.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// No fixture maps it, and Wine maps only the /dev/ttyS* it finds (a handful, from COM1).
constexpr char kUnmappedPort[] = "COM199";

TEST(OpenPort, AnUnmappedPortFailsWithTheSystemsCodeAndCanBeTriedAgain) {
    RecordingReporter reporter;
    DeviceLink link{reporter};
    EXPECT_EQ(link.OpenPort(kUnmappedPort), kResultFail);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(reporter.reports,
              (std::vector<Report>{{Report::Kind::OpenFailed, ERROR_FILE_NOT_FOUND, OpenFailed(2), true}}));

    const SimulatorPort simulator("Plain");
    ASSERT_EQ(link.OpenPort(simulator.Port()), kResultOk);
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
}

// COM10 and up exist only as device paths (\\.\COM12): the bare name would be a file.
TEST(OpenPort, APortNumberedAboveNineIsReached) {
    const SimulatorPort simulator("Plain");
    ASSERT_GE(std::stoi(simulator.Port().substr(3)), 10);
    RecordingReporter reporter;
    DeviceLink link{reporter};
    ASSERT_EQ(link.OpenPort(simulator.Port()), kResultOk);
    ReplyBuffer reply{};
    EXPECT_EQ(link.SendCommand(reply, "GINF"), kResultOk);
    EXPECT_EQ(Payload(reply), "TQ-73,TQ73-0001,123");
}

} // namespace
