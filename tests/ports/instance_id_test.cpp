/*
 * Checks which instance ids give SerialOfInstanceId a serial number: USB ids in either case whose
 * last part has no '&'. Ids with '&' there, ids under other enumerators, and cut-short or empty
 * ids all give "".
 */
#include "ports/instance_id.h"

#include <gtest/gtest.h>

namespace {

TEST(InstanceIds, GiveTheSerialNumberOnlyWhereTheDeviceReportedOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"USB\\VID_7173&PID_0073\\TQ73A0001", "TQ73A0001"},
        {"usb\\vid_7173&pid_0073\\tq73a0001", "tq73a0001"},
        {"USB\\VID_7173&PID_0073\\5&2A1B3C4D&0&2", ""},
        {"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", ""},
        {"ACPI\\PNP0501\\1", ""},
        {"USB\\VID_7173&PID_0073\\", ""},
        {"USB\\", ""},
        {"", ""},
    };
    for (const auto& [id, serial] : cases) {
        EXPECT_EQ(SerialOfInstanceId(id), serial) << id;
    }
}

} // namespace
