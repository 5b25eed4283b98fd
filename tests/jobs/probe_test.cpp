// The order in which a batch asks its ports.

#include "jobs/probe.h"

#include <gtest/gtest.h>

namespace {

// A batch asks first the ports that name no TQ-73, whose time-out may run while the TQ-73s are done; each
// group keeps its port order.
TEST(AskingOrder, PutsThePortsThatNameNoTq73First) {
    const std::vector<PortEntry> entries = {{"TQ-73 USB Serial Device (ttyACM0)", "ttyACM0"},
                                            {"FT232R USB UART USB Serial Device (ttyUSB0)", "ttyUSB0"},
                                            {"TQ-73 USB Serial Device (ttyACM1)", "ttyACM1"},
                                            {"USB Serial Device (ttyACM2)", "ttyACM2"}};
    std::vector<const PortEntry*> ports;
    for (const PortEntry& entry : entries) {
        ports.push_back(&entry);
    }
    EXPECT_EQ(AskingOrder(ports), (std::vector<std::size_t>{1, 3, 0, 2}));
    EXPECT_TRUE(AskingOrder({}).empty());
}

} // namespace
