/*
 * Prints a finished port's outcome by action: get prints the whole state read from the device,
 * diff only the differences, and apply and undo the differences followed by what was written.
 */
#include "cli/port_report.h"

#include "cli/output.h"
#include "cli/port_lines.h"
#include "jobs/system_text.h"
#include "text/messages.h"

namespace {

void PrintState(const DeviceState& state) {
    Print(stdout, "port      {}\nfirmware  {}\nhardware  {}\n", state.port, DeviceText(state.identity.firmwareText),
          DeviceText(state.identity.hardwareId));
    // The blank first cell, six wide, stands above the port labels of the rows below.
    Print(stdout, "{:<6} {:<8} {:<5} {:<7} {:<5} {:<5} {:<4} {:<5} {}\n", "", "rate", "data", "parity", "stop", "flow",
          "xon", "xoff", "rate error");
    for (const DevicePort port : kDevicePorts) {
        const LineSettings& line = state.lines[Index(port)];
        const FlowCharacters& characters = state.characters[Index(port)];
        Print(stdout, "port {} {:<8} {:<5} {:<7} {:<5} {:<5} {:<4} {:<5} {} %\n", Letter(port), DeviceText(line.rate),
              DeviceText(line.dataBits), DeviceText(line.parity), DeviceText(line.stopBits), DeviceText(line.flow),
              DeviceText(characters.xon), DeviceText(characters.xoff), DeviceText(line.rateError));
    }
}

void PrintWritten(const PortResult& result, bool verify) {
    PrintDifferences(result.differences);
    // Differences are printed even when nothing was written; an empty written list means no
    // command went out, so the rate lines are skipped.
    if (result.written.empty()) {
        Print(stdout, "nothing to change: the device holds these settings already\n");
        return;
    }
    Print(stdout, "{}\n", msg::kSettingsApplied);
    for (const DevicePort port : kDevicePorts) {
        // Reads result.after, so a result with written commands must carry the state read after
        // writing.
        const LineSettings& line = result.after->lines[Index(port)];
        Print(stdout, "port {}  {} bps ({} %)\n", Letter(port), DeviceText(line.rate), DeviceText(line.rateError));
    }
    Print(stdout, "{}\n", verify ? "verified: the device reports what was written" : "not read back (--no-verify)");
}

} // namespace

void PrintPortReport(const PortResult& result, Job::Action action, bool verify) {
    switch (action) {
    case Job::Action::Get:
        // Get expects before to hold the state; it is dereferenced without a check.
        PrintState(*result.before);
        break;
    case Job::Action::Diff:
        PrintDifferences(result.differences);
        break;
    case Job::Action::Apply:
    case Job::Action::Undo:
        PrintWritten(result, verify);
        break;
    }
}
