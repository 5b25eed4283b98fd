/*
 * Checks the Win32 dialog window built from the shared template. It covers the kind and style of
 * each item, that texts fit and items do not overlap, what is enabled at start, text encoding,
 * radio buttons, the handling of Enter, Escape and F1, message boxes, and refreshes on device
 * changes. Each test creates the window in SetUp over a port enumerator that counts its calls.
 * Messages are either sent straight to the window with SendMessageW, or posted and then handled by
 * Pump, which feeds them through the window's own ProcessMessage. MessageBoxWatch records the
 * boxes the window opens while a test runs.
 */
#include "app/control_ids.h"
#include "app/win32/dialog_window.h"
#include "app/win32/program_files.h"
#include "app/window_template.h"
#include "app/window_texts.h"
#include "ports/port_table.h"
#include "tests/app/win32/message_box_watch.h"
#include "tests/wine/windows_win.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A system whose ports are counted as they are asked for: a port "COM250" no program has mapped, and after the
// first time, a second one.
class DialogWindowTest : public ::testing::Test {
protected:
    DialogWindowTest()
        : window([this](PortTable& table) {
              table.Clear();
              table.Add({"TQ-73 USB Serial Device (COM250)", "COM250"});
              // The first call lists one port and every later call lists two, so a refresh shows
              // up as a second item in the port list.
              if (enumerations++ > 0) {
                  table.Add({"USB Serial Device (COM251)", "COM251"});
              }
              return true;
          }) {}

    void SetUp() override {
        ASSERT_TRUE(window.Create());
        dialog = window.Handle();
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Runs the window's message loop until nothing is left to do.
    void Pump() {
        // Stops after three 10 ms rounds in a row with no message; any message handled resets the
        // count, so a message posted by a handler is still processed.
        for (int idle = 0; idle < 3; ++idle) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                window.ProcessMessage(message);
                idle = 0;
            }
            Sleep(10);
        }
    }

    void PressKey(HWND target, WPARAM key) {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        // On a key-up, bit 30 of lParam marks the key as previously down and bit 31 marks it as
        // being released, as the system sets them; the repeat count is 1.
        PostMessageW(target, WM_KEYUP, key, 1u | (3u << 30));
        Pump();
    }

    // Declared before window, so the count is initialized before window's constructor runs; the
    // enumerator lambda captures this and reads the count through it.
    int enumerations = 0;
    DialogWindow window;
    HWND dialog = nullptr;
};

TEST_F(DialogWindowTest, EveryControlOfTheTemplateIsAnItemOfItsKind) {
    EXPECT_EQ(TextOf(dialog), L"TQ-73set");
    for (const ControlTemplate& control : MainWindowTemplate().controls) {
        if (control.id == IDC_STATIC) {
            continue;
        }
        SCOPED_TRACE(control.id);
        HWND item = Item(control.id);
        ASSERT_NE(item, nullptr);
        const LONG style = GetWindowLongW(item, GWL_STYLE);
        // The WS_GROUP and WS_TABSTOP styles must match the template's flags, item by item.
        EXPECT_EQ((style & WS_GROUP) != 0, (control.flags & kGroup) != 0);
        EXPECT_EQ((style & WS_TABSTOP) != 0, (control.flags & kTabStop) != 0);
        switch (control.kind) {
        case ControlKind::DropDownList:
            EXPECT_EQ(ClassOf(item), L"ComboBox");
            // The two low style bits hold the combo box type.
            EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
            break;
        case ControlKind::DropDown:
            EXPECT_EQ(ClassOf(item), L"ComboBox");
            EXPECT_EQ(style & 3, CBS_DROPDOWN);
            EXPECT_EQ(style & CBS_AUTOHSCROLL, 0) << "typing must stop at the field's width";
            break;
        case ControlKind::PushButton:
            EXPECT_EQ(ClassOf(item), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON) << "neither button is the default one";
            break;
        case ControlKind::AutoRadioButton:
            EXPECT_EQ(ClassOf(item), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
            EXPECT_EQ(TextOf(item), Wide(control.text));
            break;
        case ControlKind::Edit:
            EXPECT_EQ(ClassOf(item), L"Edit");
            EXPECT_NE(style & ES_AUTOHSCROLL, 0);
            break;
        case ControlKind::StaticText:
            EXPECT_EQ(ClassOf(item), L"Static");
            EXPECT_NE(style & SS_NOPREFIX, 0) << "a device's & is no mnemonic";
            break;
        case ControlKind::EtchedHorzLine:
            break;
        }
    }
}

// IPAPGothic, which the tests' prefix shows for MS UI Gothic, is wider than the font the template was drawn for.
TEST_F(DialogWindowTest, EveryTextIsWholeAndNoItemCoversAnother) {
    HDC dc = GetDC(dialog);
    // Selecting the dialog's font into the device context makes GetTextExtentPoint32W measure text
    // as the items draw it.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    std::vector<RECT> places;
    // Walks the children in Z order and compares each one with those walked before it, so every
    // pair is checked once.
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        RECT place;
        GetWindowRect(item, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const std::wstring text = TextOf(item);
        const bool isRadio =
            (GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && ClassOf(item) == L"Button";
        if (!text.empty() && (ClassOf(item) == L"Static" || isRadio)) {
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            // A radio button's text shares its width with the check mark, whose width is taken
            // from SM_CXMENUCHECK.
            const int room = place.right - place.left - (isRadio ? GetSystemMetrics(SM_CXMENUCHECK) : 0);
            EXPECT_GE(room, size.cx) << "cut: " << std::string(text.begin(), text.end());
        }
        // Neighbours in the template touch, and dialog units round to pixels each on its own: one pixel is that.
        for (const RECT& other : places) {
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &place, &other) && overlap.right - overlap.left > 1)
                << "covers another: " << GetDlgCtrlID(item);
        }
        places.push_back(place);
    }
    ReleaseDC(dialog, dc);
}

TEST_F(DialogWindowTest, OpensWithThePortsListedAndThePanelsOff) {
    EXPECT_EQ(SendMessageW(Item(IDC_PORT_LIST), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(TextOf(Item(IDC_VERSION)), L"Version 1.00");
    EXPECT_EQ(TextOf(Item(IDC_CONNECT)), Wide(msg::kCaptionConnect));
    for (const int id : {IDC_RATE_A, IDC_RATE_B}) {
        EXPECT_EQ(SendMessageW(Item(id), CB_GETCOUNT, 0, 0), 16);
        // CB_ERR means nothing is selected, so each rate box opens blank even though its 16 rates
        // are listed.
        EXPECT_EQ(SendMessageW(Item(id), CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(TextOf(Item(id)), L"");
    }
    // A sample of the panel items plus the Set button; all of them must be disabled until
    // something enables them.
    for (const int id : {IDC_SET, IDC_RATE_A, IDC_XOFF_B, IDC_FLOW_XON_XOFF_B, IDC_TITLE_A, IDC_RATE_INFO_B}) {
        EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    }
    for (const int id : {IDC_PORT_LIST, IDC_CONNECT, IDC_FIRMWARE, IDC_VERSION}) {
        EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
    }
}

TEST_F(DialogWindowTest, TextsOfTheWindowAreUtf8AndADevicesAreInTheAnsiCodePage) {
    window.SetItemText(IDC_CONNECT, msg::kCaptionDisconnect);
    EXPECT_EQ(TextOf(Item(IDC_CONNECT)), Wide(msg::kCaptionDisconnect));
    EXPECT_EQ(window.GetItemText(IDC_CONNECT), msg::kCaptionDisconnect);

    // A byte above ASCII from a device reads as the system reads it.
    const std::string reply = "Firmware \x82\xA0";
    window.SetItemText(IDC_FIRMWARE, reply);
    wchar_t expected[32] = {};
    // The expected text is the same bytes converted from the ANSI code page, and GetItemText must
    // give back the original bytes.
    MultiByteToWideChar(CP_ACP, 0, reply.c_str(), -1, expected, 32);
    EXPECT_EQ(TextOf(Item(IDC_FIRMWARE)), expected);
    EXPECT_EQ(window.GetItemText(IDC_FIRMWARE), reply);

    // A full-width digit typed into a rate field is not passed on as an ASCII one.
    SetWindowTextW(Item(IDC_RATE_A), L"\xFF19\xFF16\xFF10\xFF10");
    // The full-width characters must not come back as the ASCII digits that a rate needs.
    EXPECT_NE(window.GetItemText(IDC_RATE_A), "9600");
}

TEST_F(DialogWindowTest, RadioButtonsAreCheckedOneByOneAndAGroupCanEndWithNoneChecked) {
    window.CheckButton(IDC_FLOW_NONE_A, true);
    window.CheckButton(IDC_FLOW_XON_XOFF_A, true);
    EXPECT_TRUE(window.IsButtonChecked(IDC_FLOW_NONE_A)) << "checking one button leaves the others to the caller";
    EXPECT_FALSE(window.IsButtonChecked(IDC_FLOW_RTS_CTS_A));
    EXPECT_FALSE(window.IsButtonChecked(IDC_PARITY_NONE_A)) << "ids between two of a group are not touched";
    // Unchecking both buttons leaves the group with nothing checked, which the loop below
    // confirms.
    window.CheckButton(IDC_FLOW_NONE_A, false);
    window.CheckButton(IDC_FLOW_XON_XOFF_A, false);
    for (const int id : {IDC_FLOW_NONE_A, IDC_FLOW_RTS_CTS_A, IDC_FLOW_XON_XOFF_A}) {
        EXPECT_FALSE(window.IsButtonChecked(id));
    }
}

TEST_F(DialogWindowTest, ALimitOnTypingLeavesATextSetWhole) {
    // Typing goes to the XON field of port A, enabled as after a load.
    window.Dlg().EnableControls(true);
    for (const wchar_t c : std::wstring(L"123")) {
        // WM_CHAR is sent straight to the edit, so each character is handled before the next one
        // is sent.
        SendMessageW(Item(IDC_XON_A), WM_CHAR, c, 1);
    }
    // The third character is refused by the typing limit, while SetItemText below is not limited.
    EXPECT_EQ(window.GetItemText(IDC_XON_A), "12");
    window.SetItemText(IDC_XON_A, "123");
    EXPECT_EQ(window.GetItemText(IDC_XON_A), "123");
}

TEST_F(DialogWindowTest, EnterChangesNothingWhereverTheFocusIs) {
    MessageBoxWatch watch(dialog);
    window.Dlg().EnableControls(true);
    for (const int id : {IDC_CONNECT, IDC_SET, IDC_PORT_LIST, IDC_RATE_A, IDC_XON_B, IDC_FLOW_NONE_A}) {
        SCOPED_TRACE(id);
        // As Tab does: a push button taking the focus becomes the default one, which Enter would press.
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        PressKey(GetFocus(), VK_RETURN);
        EXPECT_TRUE(IsWindow(dialog)) << "Enter closed the window";
        EXPECT_TRUE(watch.Boxes().empty()) << "Enter pressed a button";
        EXPECT_EQ(TextOf(Item(IDC_CONNECT)), Wide(msg::kCaptionConnect));
    }
}

TEST_F(DialogWindowTest, EnterInAnOpenListLeavesTheListOpenAndItsValue) {
    // This call makes the window enumerate again, and the second enumeration lists two ports.
    window.Dlg().OnDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT);
    HWND list = Item(IDC_PORT_LIST);
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    SetFocus(list);
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    PressKey(list, VK_DOWN);
    const LRESULT highlighted = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // Enter must neither close the drop-down nor change the item that Down highlighted.
    PressKey(list, VK_RETURN);
    EXPECT_TRUE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), highlighted);
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
}

struct HelpKeyCase {
    const char* name;
    int heldKey; // 0: none
    bool opensHelp;
};

class HelpKeyTest : public DialogWindowTest, public ::testing::WithParamInterface<HelpKeyCase> {};

TEST_P(HelpKeyTest, F1AloneClosesTheListsAndReportsThatNoHelpFileIsThere) {
    BYTE keys[256] = {};
    if (GetParam().heldKey) {
        // The high bit marks a key as held down in the keyboard state.
        keys[GetParam().heldKey] = 0x80;
    }
    SetKeyboardState(keys);
    SetFocus(Item(IDC_RATE_B));
    // The port list is dropped down first, so the test can see whether F1 closes it.
    SendMessageW(Item(IDC_PORT_LIST), CB_SHOWDROPDOWN, TRUE, 0);
    {
        MessageBoxWatch watch(dialog);
        // F1 goes to the Connect button while the focus stays on rate B.
        PressKey(Item(IDC_CONNECT), VK_F1);
        const std::vector<MessageBoxWatch::Box> boxes = watch.Boxes();
        if (GetParam().opensHelp) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, ApplicationName());
            EXPECT_EQ(boxes[0].text, Wide(msg::kHelpFailed));
            EXPECT_TRUE(boxes[0].hasIcon);
            EXPECT_FALSE(SendMessageW(Item(IDC_PORT_LIST), CB_GETDROPPEDSTATE, 0, 0));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // All keys are released again, so no later test sees a modifier held down.
    SetKeyboardState(std::array<BYTE, 256>{}.data());
    EXPECT_TRUE(IsWindow(dialog));
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpKeyTest,
                         ::testing::Values(HelpKeyCase{"F1", 0, true}, HelpKeyCase{"ShiftF1", VK_SHIFT, false},
                                           HelpKeyCase{"CtrlF1", VK_CONTROL, false},
                                           HelpKeyCase{"AltF1", VK_MENU, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWindowTest, AReportIsABoxCaptionedWithTheProgramsNameWithoutIcon) {
    EXPECT_EQ(ApplicationName(), L"app_win32_tests");
    MessageBoxWatch watch(dialog);
    // Posting the click and then pumping lets the handler run inside the window's message loop,
    // where the box is opened.
    PostMessageW(Item(IDC_CONNECT), BM_CLICK, 0, 0);
    Pump();
    const std::vector<MessageBoxWatch::Box> boxes = watch.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"app_win32_tests");
    // Only the first four characters of the report's text are compared.
    EXPECT_EQ(boxes[0].text.substr(0, 4), Wide("指定のC"));
    EXPECT_FALSE(boxes[0].hasIcon);
}

TEST_F(DialogWindowTest, APortArrivingOrLeavingRefreshesTheListOtherDevicesDoNot) {
    DEV_BROADCAST_PORT_W port{};
    port.dbcp_size = sizeof port;
    port.dbcp_devicetype = DBT_DEVTYP_PORT;
    DEV_BROADCAST_HDR volume{};
    volume.dbch_size = sizeof volume;
    volume.dbch_devicetype = DBT_DEVTYP_VOLUME;

    // A notification with no header, or with a volume's header, must not enumerate, so the count
    // stays at the one call from creation.
    SendMessageW(dialog, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    SendMessageW(dialog, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
    EXPECT_EQ(enumerations, 1);
    SendMessageW(dialog, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(enumerations, 2);
    EXPECT_EQ(SendMessageW(Item(IDC_PORT_LIST), CB_GETCOUNT, 0, 0), 2);
    // A removal refreshes the list too, which is counted as the third enumeration.
    SendMessageW(dialog, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(enumerations, 3);
}

struct EndCase {
    const char* name;
    UINT message;
    WPARAM wParam;
};

class EndTest : public DialogWindowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, EscapeAndTheCloseBoxEndTheWindow) {
    // Escape goes as a key-down to the Connect button, and the close box as WM_CLOSE to the
    // dialog.
    PostMessageW(GetParam().message == WM_KEYDOWN ? Item(IDC_CONNECT) : dialog, GetParam().message, GetParam().wParam,
                 0);
    // RunModalLoop returns once the window is gone, and the wrapper then drops its handle.
    window.RunModalLoop();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(window.Handle(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndTest,
                         ::testing::Values(EndCase{"Escape", WM_KEYDOWN, VK_ESCAPE}, EndCase{"CloseBox", WM_CLOSE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
