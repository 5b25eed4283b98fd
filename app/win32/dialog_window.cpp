/*
 * Runs the window's logic in a Win32 modeless dialog made from a resource template, with its own
 * message loop. Create loads the template in this system's face, and WM_INITDIALOG, delivered
 * inside creation, stores this object in DWLP_USER and sets m_hWnd. Each queued message passes
 * PreTranslateMessage, then IsDialogMessageW, then dispatch, and OnMessage routes commands and
 * device changes to the logic. End closes help and the logic, clears m_hWnd to stop the loop, and
 * destroys the window.
 */
#include "app/win32/dialog_window.h"

#include "app/control_ids.h"
#include "app/win32/dialog_font.h"
#include "app/win32/program_files.h"
#include "app/win32/widen_texts.h"
#include "app/win32/window_text.h"
#include "app/window_template.h"
#include "app/window_texts.h"
#include "wintext/wide_text.h"

#include <dbt.h>
#include <vector>

namespace {

// Device texts are held in the system's ANSI code page, all other item texts in UTF-8.
unsigned CodePageOf(int id) {
    return ShowsDeviceText(id) ? CP_ACP : CP_UTF8;
}

constexpr int kComboBoxes[] = {IDC_PORT_LIST, IDC_RATE_A, IDC_RATE_B};

// Window template 102 as the resources hold it, in the face this system shows.
std::vector<std::byte> DialogTemplate() {
    // A null at any step gives an empty template, and Create then fails.
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_TQ73SET_DIALOG), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const auto* bytes = static_cast<const std::byte*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) {
        return {};
    }
    std::vector<std::byte> dialogTemplate(bytes, bytes + SizeofResource(nullptr, resource));
    const std::wstring face = DialogFontFace();
    // Unchanged when it already names this face; a malformed template's empty FontFaceOf never
    // matches, and WithFontFace then returns it empty.
    return face == FontFaceOf(dialogTemplate) ? dialogTemplate : WithFontFace(dialogTemplate, face);
}

// High bit set: the key is down as of the message being handled.
bool IsHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

DialogWindow::DialogWindow(PortEnumeration enumerate) : m_dlg(*this, std::move(enumerate)) {
    // A shared icon at default size, used as big and small icon and for the minimised window.
    m_hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0,
                                            0, LR_DEFAULTSIZE | LR_SHARED));
}

DialogWindow::~DialogWindow() {
    if (m_hWnd) {
        End();
    }
}

bool DialogWindow::Create() {
    const std::vector<std::byte> dialogTemplate = DialogTemplate();
    if (dialogTemplate.empty()) {
        return false;
    }
    // WM_INITDIALOG runs inside this call and sets m_hWnd, so m_hWnd tells whether creation got
    // that far.
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                               nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
    if (!m_hWnd) {
        return false;
    }
    ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

void DialogWindow::RunModalLoop() {
    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on error; End clearing m_hWnd also stops the loop.
    while (m_hWnd && GetMessageW(&message, nullptr, 0, 0) > 0) {
        ProcessMessage(message);
    }
}

void DialogWindow::ProcessMessage(MSG& message) {
    // m_hWnd is checked because the previous message may have ended the window.
    if (!PreTranslateMessage(message) && !(m_hWnd && IsDialogMessageW(m_hWnd, &message))) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool DialogWindow::PreTranslateMessage(const MSG& message) {
    // Only key presses for the window or its items; everything else goes on.
    if (message.message != WM_KEYDOWN || !m_hWnd || (message.hwnd != m_hWnd && !IsChild(m_hWnd, message.hwnd))) {
        return false;
    }
    // Enter never presses a button, closes the window or picks the item highlighted in an open list.
    if (message.wParam == VK_RETURN) {
        // Taken before IsDialogMessageW, which would turn Enter into a default-button command.
        return true;
    }
    // Only a bare F1; with Shift, Ctrl or Alt held the key goes on.
    if (message.wParam == VK_F1 && !IsHeld(VK_SHIFT) && !IsHeld(VK_CONTROL) && !IsHeld(VK_MENU)) {
        m_dlg.OnHelp();
        return true;
    }
    return false;
}

INT_PTR CALLBACK DialogWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find DWLP_USER still zero and get
    // FALSE.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_hWnd = window;
        return self->OnInitDialog();
    }
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DEVICECHANGE: {
        // Only an arrival and a removal matter, and they carry a device's header; other events' lParam may be
        // anything (DBT_DEVNODES_CHANGED's is no pointer), so it is read for those two alone.
        const bool carriesHeader = wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE;
        if (const auto* header = carriesHeader ? reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam) : nullptr) {
            m_dlg.OnDeviceChange(static_cast<std::uint32_t>(wParam), header->dbch_devicetype);
        }
        // The message's own result goes through DWLP_MSGRESULT; the return only says it was
        // handled.
        SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_PAINT:
        // FALSE leaves a shown window's painting to the dialog manager.
        if (IsIconic(m_hWnd)) {
            OnPaint();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        // This message's result is returned directly, not through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(m_hIcon);
    default:
        return FALSE;
    }
}

bool DialogWindow::OnInitDialog() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // Texts are widened before the logic starts, measured in the dialog's font.
    WidenTextsIntoFreeSpace(m_hWnd);
    m_dlg.OnInitDialog();
    // true lets the dialog manager focus the first tab stop.
    return true;
}

void DialogWindow::OnCommand(int id, int code) {
    switch (id) {
    case IDC_CONNECT:
        if (code == BN_CLICKED) {
            m_dlg.OnBnClickedConnect();
        }
        break;
    case IDC_SET:
        if (code == BN_CLICKED) {
            m_dlg.OnBnClickedSet();
        }
        break;
    case IDC_RATE_A:
    case IDC_RATE_B:
        // A list choice and typing in a rate box reach the same handler.
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
            id == IDC_RATE_A ? m_dlg.OnBaudChangedA() : m_dlg.OnBaudChangedB();
        }
        break;
    case IDCANCEL: // Escape and the close box
        End();
        break;
    default:
        break;
    }
}

// Minimised, the window is its icon, centred.
void DialogWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    // Centred with halves rounded up: a client 41 wide and a 32-wide icon give (41-32+1)/2 = 5.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

void DialogWindow::End() {
    // Help windows close first, and the logic ends while its items still exist.
    m_help.CloseAll();
    m_dlg.OnDestroy();
    HWND window = m_hWnd;
    // Cleared before DestroyWindow, so the loop stops and destruction messages no longer reach
    // this object.
    m_hWnd = nullptr;
    SetWindowLongPtrW(window, DWLP_USER, 0);
    DestroyWindow(window);
}

LRESULT DialogWindow::SendItem(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

void DialogWindow::SetItemText(int id, const std::string& text) {
    SetDlgItemTextW(m_hWnd, id, Widen(text, CodePageOf(id)).c_str());
}

std::string DialogWindow::GetItemText(int id) const {
    // Read back in the same code page SetItemText writes in.
    return Narrow(WindowText(GetDlgItem(m_hWnd, id)), CodePageOf(id));
}

void DialogWindow::EnableItem(int id, bool enable) {
    EnableWindow(GetDlgItem(m_hWnd, id), enable);
}

// One button at a time: a group's buttons are not numbered in a row, and a group may end with none checked.
void DialogWindow::CheckButton(int id, bool checked) {
    CheckDlgButton(m_hWnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool DialogWindow::IsButtonChecked(int id) const {
    return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

void DialogWindow::LimitText(int id, int length) {
    SendItem(id, EM_LIMITTEXT, static_cast<WPARAM>(length));
}

void DialogWindow::ResetContent(int id) {
    SendItem(id, CB_RESETCONTENT);
}

void DialogWindow::AddString(int id, const std::string& text) {
    const std::wstring wide = Widen(text, CodePageOf(id));
    SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

int DialogWindow::GetCount(int id) const {
    return static_cast<int>(SendItem(id, CB_GETCOUNT));
}

int DialogWindow::GetCurSel(int id) const {
    return static_cast<int>(SendItem(id, CB_GETCURSEL));
}

void DialogWindow::SetCurSel(int id, int index) {
    SendItem(id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DialogWindow::MessageBox(const std::string& text) {
    MessageBoxW(m_hWnd, Widen(text, CP_UTF8).c_str(), ApplicationName().c_str(), MB_OK);
}

void DialogWindow::CloseDropDowns() {
    for (const int id : kComboBoxes) {
        SendItem(id, CB_SHOWDROPDOWN, FALSE);
    }
}

// Windows 10 and 11 have no Windows Help; HTML Help shows the .chm named after the program, at the window's
// page: context 0x20000 plus the window's template number, as a dialog framework asks for it.
void DialogWindow::OpenHelp() {
    // With template 102 the context is 0x20066.
    constexpr DWORD kHelpContext = 0x20000 + IDD_TQ73SET_DIALOG;
    if (m_help.ShowContext(m_hWnd, HelpFilePath(), kHelpContext)) {
        return;
    }
    // Reached when the file is missing or no help window opened.
    MessageBoxW(m_hWnd, Widen(msg::kHelpFailed, CP_UTF8).c_str(), ApplicationName().c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}
