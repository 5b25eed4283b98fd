#pragma once

#include <string>

// The window's controls as a dialog framework offers them: dialog items addressed by control id (app/control_ids.h),
// plus the few things the window itself does. Every host (Qt widgets, a Win32 dialog, a test's recorder)
// implements it; the window's logic (CTQ73setDlg) reaches its controls only through it. Texts are UTF-8, except
// those of the items the window's template marks kDeviceText (ShowsDeviceText in app/window_template.h): they show
// what a device sent, in the system's code page (link/system_code_page.h) it was read in, and a host reads them
// and hands them back in that code page.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // Static texts, buttons, edits and the edit part of an editable combo box.
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual std::string GetItemText(int id) const = 0;
    virtual void EnableItem(int id, bool enable) = 0;

    // Radio buttons: a group may end with none checked.
    virtual void CheckButton(int id, bool checked) = 0;
    virtual bool IsButtonChecked(int id) const = 0;

    // Limits what the user can type into an edit; text set through SetItemText is set whole.
    virtual void LimitText(int id, int length) = 0;

    // Combo boxes. The selection is an item's index, -1 for none.
    virtual void ResetContent(int id) = 0;
    virtual void AddString(int id, const std::string& text) = 0;
    virtual int GetCount(int id) const = 0;
    virtual int GetCurSel(int id) const = 0;
    virtual void SetCurSel(int id, int index) = 0;

    // A modal box owned by the window, captioned with the program's name, with an OK button and no icon.
    // Returns once it is closed; the window keeps receiving events meanwhile.
    virtual void MessageBox(const std::string& text) = 0;
    virtual void CloseDropDowns() = 0;
    // The program's manual; its failure is the host's to show.
    virtual void OpenHelp() = 0;
};
