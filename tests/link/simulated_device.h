#pragma once

#include "link/device_link.h"
#include "sim/device.h"
#include "sim/pseudo_terminal.h"
#include "sim/server.h"
#include "tests/support/recording_reporter.h"

#include <gtest/gtest.h>

// The simulated TQ-73 behind a real pseudo-terminal, for a program part that opens the port itself.
class SimulatorOnPty : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.isOpen()); }

    // The system's name of the port, as OpenPort takes it.
    std::string PortName() const { return pty.slavePath().substr(std::string("/dev/").size()); }

    tq73sim::Device device;
    tq73sim::PseudoTerminal pty;
    tq73sim::Server server{device, pty.masterFd()};
};

// The link connected to the simulated TQ-73 over a real pseudo-terminal.
class SimulatedDevice : public SimulatorOnPty {
protected:
    void SetUp() override {
        SimulatorOnPty::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(link.OpenPort(PortName()), kResultOk);
    }

    // Sends a command that must succeed; its payload.
    std::string Payload(std::string_view command) {
        ReplyBuffer reply{};
        EXPECT_EQ(link.SendCommand(reply, command), kResultOk) << command;
        return std::string(::Payload(reply));
    }

    RecordingReporter reporter;
    DeviceLink link{reporter};
};
