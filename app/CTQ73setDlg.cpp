/*
 * Runs the main window's logic over a DialogHost, addressing every control by id. OnInitDialog
 * fills the lists and starts with the port panels and Set disabled. Connect opens the chosen port
 * and loads the device; a listener paints each port's panel as its reply arrives, and only a
 * complete load enables the controls. Set reads both panels into one plan and either refuses it or
 * sends it, then shows the device's rate figures. The link reports back through Show, and like
 * every message box here it is silenced once PrepareToEnd has run.
 */
#include "app/CTQ73setDlg.h"

#include "app/control_ids.h"
#include "app/file_version.h"
#include "app/host_port_list.h"
#include "app/panel_ids.h"
#include "app/panel_values.h"
#include "app/version_line.h"
#include "app/window_texts.h"
#include "device/apply_to_device.h"
#include "ports/device_change.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <string>

namespace {

// The XON and XOFF fields take two hex digits.
constexpr int kFlowCharacterDigits = 2;

} // namespace

// The version line is built once, here; the enumeration is kept for every later port list refresh.
CTQ73setDlg::CTQ73setDlg(DialogHost& host, PortEnumeration enumerate)
    : m_host(host), m_strVersion(VersionLine(ProgramFileVersion())), m_enumerate(std::move(enumerate)) {}

void CTQ73setDlg::OnInitDialog() {
    m_host.SetItemText(IDC_VERSION, m_strVersion);
    for (const PanelIds& panel : kPanelIds) {
        for (const int rate : kOfferedRates) {
            // Both panels get the same rate list, each rate as its decimal text.
            m_host.AddString(panel.rate, std::to_string(rate));
        }
        // The rate shows only once a device is loaded.
        m_host.SetCurSel(panel.rate, -1);
        // Only typing is limited; texts a device sends arrive through SetItemText whole.
        m_host.LimitText(panel.xon, kFlowCharacterDigits);
        m_host.LimitText(panel.xoff, kFlowCharacterDigits);
    }
    m_host.SetItemText(IDC_FIRMWARE, "");
    // The port list is filled before the panels go off, so a port can be chosen even though
    // nothing else is enabled.
    RefreshPortList();
    EnableControls(false);
}

void CTQ73setDlg::EnableControls(bool enable) {
    for (const PanelIds& panel : kPanelIds) {
        for (const int id : AllIds(panel)) {
            m_host.EnableItem(id, enable);
        }
    }
    if (!enable) {
        m_host.SetItemText(IDC_FIRMWARE, "");
        for (const PanelIds& panel : kPanelIds) {
            m_host.SetItemText(panel.rateInfo, msg::kRateInfoIdle);
        }
    }
    m_host.EnableItem(IDC_SET, enable);
}

void CTQ73setDlg::OnBnClickedConnect() {
    // The button toggles: while a port is open, a click disconnects.
    if (m_link.IsConnected()) {
        m_link.ClosePort();
        m_host.SetItemText(IDC_CONNECT, msg::kCaptionConnect);
        EnableControls(false);
        return;
    }
    // Without a port entry for the list's selection the click does nothing.
    const PortEntry* entry = m_portTable.At(m_host.GetCurSel(IDC_PORT_LIST));
    if (entry == nullptr) {
        return;
    }
    if (Failed(m_link.OpenPort(entry->port))) {
        return;
    }
    // A failed load leaves whatever it already painted, but the panels stay disabled and the
    // caption unchanged.
    if (Failed(ReadDeviceSettings())) {
        // A port removal handled while the load's message was open has closed the port already.
        if (m_link.IsConnected()) {
            m_link.ClosePort();
        }
        return;
    }
    m_host.SetItemText(IDC_CONNECT, msg::kCaptionDisconnect);
    EnableControls(true);
}

// Fills the still disabled panels from the device, a port as soon as it has loaded; the firmware line shows
// only once everything has loaded.
Result CTQ73setDlg::ReadDeviceSettings() {
    DeviceIdentity identity;
    // Index maps the device port to its panel, 0 for A and 1 for B, so each reply lands on its own
    // panel at once.
    const LoadListener shown{[this](DevicePort port, const LineSettings& settings) {
                                 ShowLineSettings(m_host, kPanelIds[Index(port)], settings);
                             },
                             [this](DevicePort port, const FlowCharacters& characters) {
                                 ShowFlowCharacters(m_host, kPanelIds[Index(port)], characters);
                             }};
    if (Failed(LoadDevice(m_link, shown, identity))) {
        return kResultFail;
    }
    // The identity is only read once LoadDevice has succeeded.
    m_host.SetItemText(IDC_FIRMWARE, identity.firmwareText);
    return kResultOk;
}

void CTQ73setDlg::OnBnClickedSet() {
    // Failures have already been shown, either as the plan's refusal or by the link, so only
    // success needs a message here.
    if (!Failed(ApplySettings())) {
        ShowMessage(msg::kSettingsApplied);
    }
}

// Nothing is sent unless both panels pass every check.
Result CTQ73setDlg::ApplySettings() {
    // Both panels are read and checked together, so a bad value in either one stops the whole
    // apply before the link is touched.
    const ApplyPlan plan = PlanApply({ReadPanelInput(m_host, kPanelIds[0]), ReadPanelInput(m_host, kPanelIds[1])});
    if (plan.Refused()) {
        ShowMessage(plan.refusal);
        return kResultFail;
    }
    AppliedSettings applied;
    if (Failed(ApplyToDevice(m_link, plan.commands, applied))) {
        return kResultFail;
    }
    for (int panel = 0; panel < 2; ++panel) {
        // ApplyToDevice fills rateErrors per panel, in the same 0/1 order as kPanelIds.
        m_host.SetItemText(kPanelIds[panel].rateInfo, RateInfoText(applied.rateErrors[panel]));
    }
    return kResultOk;
}

void CTQ73setDlg::OnDeviceChange(std::uint32_t event, std::uint32_t deviceType) {
    // Notifications for other device types are ignored entirely.
    if (deviceType != kDbtDevTypPort) {
        return;
    }
    if (event == kDbtDeviceArrival) {
        RefreshPortList();
    } else if (event == kDbtDeviceRemoveComplete) {
        // Any serial port going away disconnects: the one in use may be it.
        if (m_link.IsConnected()) {
            // Called while connected, the Connect handler takes its disconnect branch: it closes
            // the port, restores the caption and disables the panels.
            OnBnClickedConnect();
        }
        RefreshPortList();
    }
}

void CTQ73setDlg::RefreshPortList() {
    // The leading :: selects the free refresh function; unqualified, the name would resolve to
    // this member and recurse.
    HostPortList list(m_host, IDC_PORT_LIST);
    ::RefreshPortList(m_portTable, list, m_enumerate);
}

void CTQ73setDlg::OnBaudChangedA() {
    ResetRateInfo(0);
}

void CTQ73setDlg::OnBaudChangedB() {
    ResetRateInfo(1);
}

void CTQ73setDlg::ResetRateInfo(int panel) {
    m_host.SetItemText(kPanelIds[panel].rateInfo, msg::kRateInfoIdle);
}

void CTQ73setDlg::OnHelp() {
    // Drop-downs are closed first so that no open list is left over the help.
    m_host.CloseDropDowns();
    m_host.OpenHelp();
}

void CTQ73setDlg::PrepareToEnd() {
    m_bEnding = true;
}

void CTQ73setDlg::OnDestroy() {
    if (m_link.IsConnected()) {
        m_link.ClosePort();
    }
}

void CTQ73setDlg::Show(const Report& report) {
    ShowMessage(report.text);
}

void CTQ73setDlg::ShowMessage(const std::string& text) {
    // After PrepareToEnd no box is opened, so a workflow resumed after a box closes cannot raise
    // another one.
    if (m_bEnding) {
        return;
    }
    m_host.MessageBox(text);
}
