/*
 * Handles Set on the widget panels. Both panels are read into one plan; a refusal is reported as
 * RefusedValue, otherwise the commands go through the link with the window as reporter. Afterwards
 * each panel's rate info label shows the rate error the device returned, and success is reported
 * as SettingsApplied.
 */
#include "app/CTQ73setDlg.h"

#include "app/panel_values.h"
#include "device/apply_to_device.h"
#include "protocol/apply_settings.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <QLabel>

void CTQ73setDlg::OnBnClickedSet() {
    if (!Failed(ApplySettings())) {
        Show({Report::Kind::SettingsApplied, 0, msg::kSettingsApplied});
    }
}

// Nothing is sent unless both panels pass every check.
Result CTQ73setDlg::ApplySettings() {
    const ApplyPlan plan = PlanApply({ReadPanelInput(m_panels[0]), ReadPanelInput(m_panels[1])});
    if (plan.Refused()) {
        Show({Report::Kind::RefusedValue, 0, plan.refusal});
        return kResultFail;
    }
    AppliedSettings applied;
    if (Failed(ApplyToDevice(m_link, *this, plan.commands, applied))) {
        return kResultFail;
    }
    for (int panel = 0; panel < 2; ++panel) {
        // Panel i takes applied.rateErrors[i], for 0 (A) and 1 (B).
        m_panels[panel].rateInfo->setText(QString::fromStdString(RateInfoText(applied.rateErrors[panel])));
    }
    return kResultOk;
}
