/*
 * Checks that DialogScript turns a window template into resource-script text. The text is a
 * DIALOGEX header with fixed style, extended style, caption and font lines, then one CONTROL line
 * per control in the template's order. Each line holds the control's text, id, window class, style
 * flags and its x, y, width and height as given.
 */
#include "app/dialog_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// One control of each kind, with the flags and texts that need care.
constexpr std::array<ControlTemplate, 7> kControls = {{
    {1000, ControlKind::DropDownList, "", 75, 10, 150, 315, kTabStop},
    {1003, ControlKind::DropDown, "", 80, 92, 48, 242, kTabStop},
    {1001, ControlKind::PushButton, "接続", 175, 25, 50, 14, kTabStop},
    {1004, ControlKind::AutoRadioButton, "8bit", 80, 110, 27, 10, kGroup | kTabStop},
    {1038, ControlKind::Edit, "", 90, 170, 20, 14, kTabStop},
    {-1, ControlKind::StaticText, "say \"A\\B\"", 10, 12, 62, 8, kGroup},
    {-1, ControlKind::EtchedHorzLine, "", 15, 70, 210, 1, kGroup},
}};

// Each kind maps to a class and base styles. Both list kinds become COMBOBOX with WS_VSCROLL, the
// buttons become BUTTON, and Edit gets ES_LEFT, ES_AUTOHSCROLL and WS_BORDER. kGroup and kTabStop
// are appended last as WS_GROUP and WS_TABSTOP.
TEST(DialogScript, WritesTheDialogAndEachControlWithItsClassStyleAndPlace) {
    const std::string script = DialogScript(102, WindowTemplate{239, 358, "TQ-73set", kControls});
    // In quoted text each double quote and each backslash is doubled, so say "A\B" is written as
    // "say ""A\\B""". Non-ASCII text, as on the button, passes through unchanged, and id -1 is
    // written as it is.
    EXPECT_EQ(script,
              "102 DIALOGEX 0, 0, 239, 358\n"
              "STYLE DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
              "EXSTYLE WS_EX_APPWINDOW\n"
              "CAPTION \"TQ-73set\"\n"
              "FONT 9, \"MS UI Gothic\", 0, 0, 0x80\n"
              "BEGIN\n"
              "    CONTROL \"\", 1000, \"COMBOBOX\", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 10, 150, 315\n"
              "    CONTROL \"\", 1003, \"COMBOBOX\", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 80, 92, 48, 242\n"
              "    CONTROL \"接続\", 1001, \"BUTTON\", BS_PUSHBUTTON | WS_TABSTOP, 175, 25, 50, 14\n"
              "    CONTROL \"8bit\", 1004, \"BUTTON\", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 110, 27, 10\n"
              "    CONTROL \"\", 1038, \"EDIT\", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 170, 20, 14\n"
              "    CONTROL \"say \"\"A\\\\B\"\"\", -1, \"STATIC\", SS_LEFT | SS_NOPREFIX | WS_GROUP, 10, 12, 62, 8\n"
              "    CONTROL \"\", -1, \"STATIC\", SS_ETCHEDHORZ | WS_GROUP, 15, 70, 210, 1\n"
              "END\n");
}

} // namespace
