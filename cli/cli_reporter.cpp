#include "cli/cli_reporter.h"

#include <cstring>

void CliReporter::Show(const Report& report) {
    std::fprintf(m_out, "tq73ctl: %s\n", report.text.c_str());
    if (report.systemCode) {
        std::fprintf(m_out, "tq73ctl: %s\n", std::strerror(report.code));
    }
    if (m_status == ExitStatus::Ok) {
        m_status = StatusOf(report.kind);
    }
}
