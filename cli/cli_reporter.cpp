/*
 * Prints each Report to m_out, followed by the system's description of its code and, for an open
 * failure, advice that names m_port. Once a report has set a status other than Ok, later reports
 * leave it unchanged.
 */
#include "cli/cli_reporter.h"

#include "cli/open_advice.h"
#include "cli/output.h"
#include "cli/system_message.h"

void CliReporter::Show(const Report& report) {
    Print(m_out, "tq73ctl: %s\n", report.text.c_str());
    if (report.systemCode) {
        if (const std::string description = SystemMessage(report.code); !description.empty()) {
            Print(m_out, "tq73ctl: %s\n", description.c_str());
        }
    }
    if (report.kind == Report::Kind::OpenFailed) {
        if (const std::string advice = OpenAdvice(m_port, report.code); !advice.empty()) {
            Print(m_out, "tq73ctl: %s\n", advice.c_str());
        }
    }
    if (m_status == ExitStatus::Ok) {
        m_status = StatusOf(report.kind);
    }
}
