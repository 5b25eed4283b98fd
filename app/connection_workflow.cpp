#include "app/CTQ73setDlg.h"

#include "app/panel_values.h"
#include "app/window_texts.h"
#include "device/load_device.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

void CTQ73setDlg::OnBnClickedConnect() {
    if (m_link.IsConnected()) {
        m_link.ClosePort();
        m_connectButton->setText(QString::fromUtf8(msg::kCaptionConnect));
        EnableControls(false);
        return;
    }
    const PortEntry* entry = m_portTable.At(m_portList->currentIndex());
    if (entry == nullptr) {
        return;
    }
    if (Failed(m_link.OpenPort(entry->port))) {
        return;
    }
    if (Failed(ReadDeviceSettings())) {
        // A port removal handled while the load's message was open has closed the port already.
        if (m_link.IsConnected()) {
            m_link.ClosePort();
        }
        return;
    }
    m_connectButton->setText(QString::fromUtf8(msg::kCaptionDisconnect));
    EnableControls(true);
}

// Fills the still disabled panels from the device, a port as soon as it has loaded; the firmware line shows
// only once everything has loaded.
Result CTQ73setDlg::ReadDeviceSettings() {
    DeviceIdentity identity;
    if (Failed(LoadDevice(m_link, *this, *this, identity))) {
        return kResultFail;
    }
    m_firmwareText->setText(QString::fromStdString(identity.firmwareText));
    return kResultOk;
}

void CTQ73setDlg::OnLineSettings(int panel, const LineSettings& settings) {
    ShowLineSettings(m_panels[panel], settings);
}

void CTQ73setDlg::OnFlowCharacters(int panel, const FlowCharacters& characters) {
    ShowFlowCharacters(m_panels[panel], characters);
}
