/*
 * Holds the main window's layout as one constant table of control templates in dialog units, plus
 * a window template that spans it. MainWindowTemplate hands that template out, and ShowsDeviceText
 * answers from the same table, so the two always agree. The order of kControls is the template
 * order and the Tab order: editable controls and buttons come first, then labels and separators.
 * Each radio group starts at an entry with kGroup and runs to the next entry with kGroup. So port
 * A's 8bit/7bit pair forms one group, and its three parity buttons form the next.
 */
#include "app/window_template.h"

#include "app/control_ids.h"

#include <algorithm>
#include <iterator>

namespace {

using enum ControlKind;

// Moving an entry changes the Tab order. A radio button moved above its group's kGroup entry joins
// the group before it instead. kDeviceText marks the rate fields, the Xon/Xoff fields, the
// firmware line and the two rate info labels, whose text stays in the system code page rather than
// UTF-8.
constexpr ControlTemplate kControls[] = {
    {IDC_PORT_LIST, DropDownList, "", 75, 10, 150, 315, kTabStop},
    {IDC_CONNECT, PushButton, "接続", 175, 25, 50, 14, kTabStop},
    {IDC_RATE_A, DropDown, "", 80, 92, 48, 242, kTabStop | kDeviceText},
    {IDC_DATA_8_A, AutoRadioButton, "8bit", 80, 110, 27, 10, kGroup | kTabStop},
    {IDC_DATA_7_A, AutoRadioButton, "7bit", 110, 110, 27, 10, 0},
    {IDC_PARITY_NONE_A, AutoRadioButton, "なし", 80, 125, 27, 10, kGroup | kTabStop},
    {IDC_PARITY_ODD_A, AutoRadioButton, "奇数", 110, 125, 30, 10, 0},
    {IDC_PARITY_EVEN_A, AutoRadioButton, "偶数", 140, 125, 30, 10, 0},
    {IDC_STOP_1_A, AutoRadioButton, "1bit", 80, 140, 27, 10, kGroup | kTabStop},
    {IDC_STOP_2_A, AutoRadioButton, "2bit", 110, 140, 27, 10, 0},
    {IDC_FLOW_NONE_A, AutoRadioButton, "なし", 80, 155, 30, 10, kGroup | kTabStop},
    {IDC_FLOW_RTS_CTS_A, AutoRadioButton, "RTS-CTS", 110, 155, 45, 10, 0},
    {IDC_FLOW_XON_XOFF_A, AutoRadioButton, "Xon-Xoff", 155, 155, 45, 10, 0},
    {IDC_XON_A, Edit, "", 90, 170, 20, 14, kTabStop | kDeviceText},
    {IDC_XOFF_A, Edit, "", 170, 170, 20, 14, kTabStop | kDeviceText},
    {IDC_RATE_B, DropDown, "", 80, 219, 48, 242, kTabStop | kDeviceText},
    {IDC_DATA_8_B, AutoRadioButton, "8bit", 80, 235, 27, 10, kGroup | kTabStop},
    {IDC_DATA_7_B, AutoRadioButton, "7bit", 110, 235, 27, 10, 0},
    {IDC_PARITY_NONE_B, AutoRadioButton, "なし", 80, 251, 27, 10, kGroup | kTabStop},
    {IDC_PARITY_ODD_B, AutoRadioButton, "奇数", 110, 251, 30, 10, 0},
    {IDC_PARITY_EVEN_B, AutoRadioButton, "偶数", 140, 251, 30, 10, 0},
    {IDC_STOP_1_B, AutoRadioButton, "1bit", 80, 265, 27, 10, kGroup | kTabStop},
    {IDC_STOP_2_B, AutoRadioButton, "2bit", 110, 265, 27, 10, 0},
    {IDC_FLOW_NONE_B, AutoRadioButton, "なし", 80, 280, 30, 10, kGroup | kTabStop},
    {IDC_FLOW_RTS_CTS_B, AutoRadioButton, "RTS-CTS", 110, 280, 45, 10, 0},
    {IDC_FLOW_XON_XOFF_B, AutoRadioButton, "Xon-Xoff", 155, 280, 42, 10, 0},
    {IDC_XON_B, Edit, "", 90, 295, 20, 14, kTabStop | kDeviceText},
    {IDC_XOFF_B, Edit, "", 170, 295, 20, 14, kTabStop | kDeviceText},
    {IDC_SET, PushButton, "設定", 175, 330, 50, 14, kTabStop},
    {IDC_RATE_INFO_A, StaticText, "bps", 130, 95, 75, 8, kGroup | kDeviceText},
    {IDC_STATIC, StaticText, "USB接続 COMポート:", 10, 12, 62, 8, kGroup},
    {IDC_FIRMWARE, StaticText, "", 20, 50, 205, 8, kGroup | kDeviceText},
    {IDC_STATIC, EtchedHorzLine, "", 15, 70, 210, 1, kGroup},
    {IDC_TITLE_A, StaticText, "ポートA", 25, 80, 22, 8, kGroup},
    {IDC_RATE_LABEL_A, StaticText, "通信速度:", 30, 95, 30, 8, kGroup},
    {IDC_DATA_BITS_LABEL_A, StaticText, "データビット:", 30, 110, 31, 8, kGroup},
    {IDC_PARITY_LABEL_A, StaticText, "パリティ:", 30, 125, 21, 8, kGroup},
    {IDC_STOP_BITS_LABEL_A, StaticText, "ストップビット:", 30, 140, 34, 8, kGroup},
    {IDC_FLOW_LABEL_A, StaticText, "フロー制御:", 30, 155, 31, 8, kGroup},
    {IDC_XON_LABEL_A, StaticText, "Xon (HEX指定):", 40, 172, 46, 8, kGroup},
    {IDC_XOFF_LABEL_A, StaticText, "Xoff (HEX指定):", 120, 172, 47, 8, kGroup},
    {IDC_STATIC, EtchedHorzLine, "", 15, 195, 210, 1, kGroup},
    {IDC_TITLE_B, StaticText, "ポートB", 25, 205, 22, 8, kGroup},
    {IDC_RATE_LABEL_B, StaticText, "通信速度:", 30, 221, 30, 8, kGroup},
    {IDC_DATA_BITS_LABEL_B, StaticText, "データビット:", 30, 235, 31, 8, kGroup},
    {IDC_PARITY_LABEL_B, StaticText, "パリティ:", 30, 251, 21, 8, kGroup},
    {IDC_STOP_BITS_LABEL_B, StaticText, "ストップビット:", 30, 265, 34, 8, kGroup},
    {IDC_RATE_INFO_B, StaticText, "bps", 130, 221, 75, 8, kGroup | kDeviceText},
    {IDC_STATIC, EtchedHorzLine, "", 15, 320, 210, 1, kGroup},
    {IDC_VERSION, StaticText, "", 15, 335, 135, 8, kGroup},
    {IDC_FLOW_LABEL_B, StaticText, "フロー制御:", 30, 280, 31, 8, kGroup},
    {IDC_XON_LABEL_B, StaticText, "Xon (HEX指定):", 40, 297, 46, 8, kGroup},
    {IDC_XOFF_LABEL_B, StaticText, "Xoff (HEX指定):", 120, 297, 47, 8, kGroup},
};

// The window is 239 by 358 dialog units. The span takes its size from kControls, so adding a row
// needs no change here.
constexpr WindowTemplate kMainWindow = {239, 358, "TQ-73set", kControls};

} // namespace

// Returns a reference to a namespace-scope constant, so it stays valid for the whole run.
const WindowTemplate& MainWindowTemplate() {
    return kMainWindow;
}

// Searches kControls from the start on each call and takes the first row whose id matches. An id
// in no row gives false. An id used by several rows, such as IDC_STATIC, is judged by its first
// row only: here that is the COM port label, which has no kDeviceText, so the answer is false.
bool ShowsDeviceText(int id) {
    const auto control = std::ranges::find(kControls, id, &ControlTemplate::id);
    return control != std::end(kControls) && (control->flags & kDeviceText) != 0;
}
