#pragma once

#include "app/dialog_host.h"
#include "device/load_device.h"
#include "link/device_link.h"
#include "link/reporter.h"
#include "ports/enumerate_ports.h"
#include "ports/port_table.h"
#include "ports/refresh_port_list.h"

#include <cstdint>
#include <string>

// The program's only window, without its toolkit: its state (the link to the device, the port table) and its
// handlers, which reach the controls only through the dialog host, by control id. A host builds the controls
// from the window template, calls OnInitDialog once they exist, and passes on the controls' events, the
// device-change notifications and the window's end.
class CTQ73setDlg : public Reporter {
public:
    // `enumerate` finds the serial ports the port list offers.
    explicit CTQ73setDlg(DialogHost& host, PortEnumeration enumerate = EnumeratePorts);

    // Fills the rate lists and the port list, shows the version, and starts with both panels and Set disabled.
    void OnInitDialog();

    // Switches both port panels and the Set button on or off. Switching off also empties the firmware line and
    // resets the rate info labels, so nothing of a device that is gone stays on show.
    void EnableControls(bool enable);

    // Reacts to a device-change notification (codes of ports/device_change.h).
    void OnDeviceChange(std::uint32_t event, std::uint32_t deviceType);

    // Connect: opens the selected port and loads the device, which must succeed before the window shows the
    // connected state. Disconnect: closes the port and switches the panels off, keeping their values.
    void OnBnClickedConnect();
    // Set: checks both panels, writes them to the device and shows what it reports.
    void OnBnClickedSet();
    // A rate typed or picked: the figures shown belong to the device's rate, no longer to the field's.
    void OnBaudChangedA();
    void OnBaudChangedB();
    // F1: help, with no list left dropped over it.
    void OnHelp();

    // The window is ending at a request from outside (a signal to end the program): from now on nothing more
    // is shown, as a workflow that a message box held up goes on once the box closes.
    void PrepareToEnd();
    // However the window ends, the port is left as it was found.
    void OnDestroy();

    bool IsConnected() const { return m_link.IsConnected(); }

    // Shows what the link reports in a message box of the host.
    void Show(const Report& report) override;

private:
    void RefreshPortList();
    Result ReadDeviceSettings();
    Result ApplySettings();
    void ResetRateInfo(int panel);
    // A message box of the host, unless the window is ending.
    void ShowMessage(const std::string& text);

    DialogHost& m_host;
    std::string m_strVersion;
    bool m_bEnding = false;
    DeviceLink m_link{*this};
    PortTable m_portTable;
    PortEnumeration m_enumerate;
};
