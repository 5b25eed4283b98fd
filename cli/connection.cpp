/*
 * Reports a link's failures on standard error and builds the per-device connection whose reporter
 * and optional tracing follow the caller's choices.
 */
#include "cli/connection.h"

#include "cli/open_advice.h"
#include "cli/output.h"
#include "cli/tracing_serial_port.h"

void CliReporter::Show(const Report& report) {
    Print(m_out, "tq73ctl: {}\n", report.text);
    // The system's description gets a line only for a report that carries a system code, and only
    // when SystemMessage finds text for it.
    if (report.systemCode) {
        if (const std::string description = SystemMessage(report.code); !description.empty()) {
            Print(m_out, "tq73ctl: {}\n", description);
        }
    }
    if (report.kind == Report::Kind::OpenFailed) {
        // The advice names the port last given to SetPort, so that must be set before the link
        // opens it.
        if (const std::string advice = OpenAdvice(m_port, report.code); !advice.empty()) {
            Print(m_out, "tq73ctl: {}\n", advice);
        }
    }
}

// `shown` and `quiet` are declared before `link`, so both exist when the link is given one of
// them. The cast gives both branches the type Reporter&. A quiet connection also asks the tracer
// to be quiet.
Connection::Connection(bool trace, Failures failures)
    : link(failures == Failures::Shown ? static_cast<Reporter&>(shown) : quiet,
           // Quiet connections are a batch's, which works on several ports at once.
           trace ? std::make_unique<TracingSerialPort>(CreateSerialPort(), stderr, failures == Failures::Quiet)
                 : CreateSerialPort()) {}
