#include "cli/connection.h"

#include "cli/open_advice.h"
#include "cli/output.h"
#include "cli/tracing_serial_port.h"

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
}

Connection::Connection(bool trace, Failures failures)
    : link(failures == Failures::Shown ? static_cast<Reporter&>(shown) : quiet,
           trace ? std::make_unique<TracingSerialPort>(CreateSerialPort(), stderr) : CreateSerialPort()) {}
