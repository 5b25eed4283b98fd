/*
 * Puts a Report on one line, replacing newlines with spaces and adding the system's description of
 * a system code, then joins a kept failure with a further note.
 */
#include "jobs/failure_text.h"

#include "jobs/system_text.h"

#include <algorithm>

std::string OneLine(const Report& report) {
    std::string text = report.text;
    std::ranges::replace(text, '\n', ' ');
    if (!report.systemCode) {
        return text;
    }
    const std::string description = SystemMessage(report.code);
    return description.empty() ? text : text + " (" + description + ")";
}

std::string FailureText(const DeviceLink& link, const std::string& more) {
    return FailureText(link.LastFailure(), more);
}

std::string FailureText(const std::optional<Report>& failure, const std::string& more) {
    const std::string text = failure ? OneLine(*failure) : "";
    // "timed out" with "read back 5" gives "timed out; read back 5"; when either is empty, the
    // other stands alone.
    return text.empty() || more.empty() ? text + more : text + "; " + more;
}
