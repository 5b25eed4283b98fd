/*
 * Writes a job's failure as up to three "tq73ctl:" lines on standard error, and passes trace lines
 * through unchanged.
 */
#include "cli/printing_listener.h"

#include "cli/output.h"
#include "jobs/system_text.h"
#include "link/open_advice.h"

void PrintingListener::ShowFailure(const std::string& port, const Report& report) {
    Print(stderr, "tq73ctl: {}\n", report.text);
    if (report.systemCode) {
        // The description line is left out when the system gives no text for the code.
        if (const std::string description = SystemMessage(report.code); !description.empty()) {
            Print(stderr, "tq73ctl: {}\n", description);
        }
    }
    if (report.kind == Report::Kind::OpenFailed) {
        if (const std::string advice = OpenAdvice(port, report.code); !advice.empty()) {
            Print(stderr, "tq73ctl: {}\n", advice);
        }
    }
}

void PrintingListener::Trace(std::string_view line) {
    WriteText(stderr, line);
}
