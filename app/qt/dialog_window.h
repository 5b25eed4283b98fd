#pragma once

#include "app/CTQ73setDlg.h"
#include "app/dialog_host.h"
#include "app/qt/port_panel.h"
#include "app/qt/quit_signals.h"
#include "ports/device_watcher.h"

#include <QDialog>
#include <QIcon>
#include <QSocketNotifier>
#include <map>
#include <memory>
#include <vector>

class DialogUnits;

// The window on Qt: a fixed-size dialog laid out from the main window template, whose widgets are the dialog
// items the window's logic (CTQ73setDlg, which it owns) addresses by id. It passes on the buttons, the rate
// edits, udev's device changes, F1 and the window's end; swallows Enter; and takes SIGTERM, SIGINT and SIGHUP
// as a request to close.
class DialogWindow : public QDialog, public DialogHost {
    Q_OBJECT

public:
    // `enumerate` finds the serial ports the port list offers.
    explicit DialogWindow(PortEnumeration enumerate = EnumeratePorts, QWidget* parent = nullptr);

    CTQ73setDlg& Dlg() { return m_dlg; }
    // Every control of the template, in template order.
    const std::vector<QWidget*>& Controls() const { return m_controls; }
    const PortPanel& Panel(int index) const { return m_panels[index]; }

    // Closes an open message box, then the window, as a request from outside to end the program does.
    void CloseOnRequest();
    void done(int result) override;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(const DialogUnits& units);
    void WidenTextsIntoFreeSpace();
    void BindPanels();
    void WatchDeviceChanges();
    bool PreTranslateMessage(QWidget* receiver, QEvent* event);
    bool IsOwnWidget(const QWidget* widget) const;
    template <typename Control> Control* Item(int id) const;

    QIcon m_hIcon;
    std::vector<QWidget*> m_controls;
    std::map<int, QWidget*> m_items;
    PortPanel m_panels[2];
    QuitSignals m_quitSignals;
    DeviceWatcher m_watcher;
    std::unique_ptr<QSocketNotifier> m_watcherNotifier;
    // Last, so that it is built once the controls exist and goes before them.
    CTQ73setDlg m_dlg;
};
