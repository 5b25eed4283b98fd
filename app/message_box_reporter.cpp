/*
 * Turns every link report into an icon-less message box over the owner.
 */
#include "app/message_box_reporter.h"

#include "app/message_box.h"

MessageBoxReporter::MessageBoxReporter(QWidget* owner) : m_owner(owner) {}

void MessageBoxReporter::Show(const Report& report) {
    ShowMessageBox(m_owner, QMessageBox::NoIcon, QString::fromStdString(report.text));
}
