#include "app/control_ids.h"
#include "app/panel_ids.h"
#include "app/window_template.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The items the window fills from a device's replies (the firmware line, and each panel's rate, its figures and
// the flow characters) are exactly those the template marks as device text, which the hosts show in the code
// page the replies were read in. An item missing here would show a Japanese Windows' device text garbled.
TEST(DeviceText, TheTemplateMarksExactlyTheItemsFilledFromADevice) {
    std::set<int> filledFromDevice = {IDC_FIRMWARE};
    for (const PanelIds& panel : kPanelIds) {
        filledFromDevice.insert({panel.rate, panel.rateInfo, panel.xon, panel.xoff});
    }
    std::set<int> marked;
    for (const ControlTemplate& control : MainWindowTemplate().controls) {
        if ((control.flags & kDeviceText) != 0) {
            marked.insert(control.id);
        }
        EXPECT_EQ(ShowsDeviceText(control.id), (control.flags & kDeviceText) != 0) << control.id;
    }
    EXPECT_EQ(marked, filledFromDevice);
    EXPECT_FALSE(ShowsDeviceText(IDC_STATIC));
    EXPECT_FALSE(ShowsDeviceText(0));
}

} // namespace
