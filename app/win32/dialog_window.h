#pragma once

#include "app/CTQ73setDlg.h"
#include "app/dialog_host.h"
#include "app/win32/help_viewer.h"
#include "ports/enumerate_ports.h"

#include <windows.h>
// <windows.h> names MessageBoxA or MessageBoxW MessageBox; the host's MessageBox is its own.
#undef MessageBox

// The window on Win32: dialog 102 of the program's resources, whose items the window's logic (CTQ73setDlg,
// which it owns) addresses by id. It runs in its own message loop, as a dialog framework does, so that it sees
// every key before the controls: Enter is swallowed, F1 opens help. It passes on the buttons, the rate edits,
// the ports' arrivals and removals and the window's end, which closes the help windows it opened.
class DialogWindow : public DialogHost {
public:
    // `enumerate` finds the serial ports the port list offers.
    explicit DialogWindow(PortEnumeration enumerate = EnumeratePorts);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Creates and shows the window, in a font this system has; false if it could not be created.
    bool Create();
    // Runs the window until it is closed (Escape, the close box).
    void RunModalLoop();
    // One message of the loop: to the window first, then to the dialog's keyboard handling, then to its window.
    void ProcessMessage(MSG& message);
    // What the window takes out of the message loop before the dialog and its controls see it.
    bool PreTranslateMessage(const MSG& message);

    HWND Handle() const { return m_hWnd; }
    CTQ73setDlg& Dlg() { return m_dlg; }

    void SetItemText(int id, const std::string& text) override;
    std::string GetItemText(int id) const override;
    void EnableItem(int id, bool enable) override;
    void CheckButton(int id, bool checked) override;
    bool IsButtonChecked(int id) const override;
    void LimitText(int id, int length) override;
    void ResetContent(int id) override;
    void AddString(int id, const std::string& text) override;
    int GetCount(int id) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    void MessageBox(const std::string& text) override;
    void CloseDropDowns() override;
    void OpenHelp() override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnInitDialog();
    void OnCommand(int id, int code);
    void OnPaint();
    void End();
    LRESULT SendItem(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
    HelpViewer m_help;
    CTQ73setDlg m_dlg;
};
