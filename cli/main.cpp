#include "cli/command_line.h"
#include "cli/output.h"
#include "cli/stop_signals.h"
#include "ports/enumerate_ports.h"

#include <cstdio>
#include <exception>
#include <span>

namespace {

ExitStatus Run(int argc, char* argv[]) {
    const CommandLine line = ReadCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    switch (line.ask) {
    case CommandLine::Ask::Run:
        return line.command->run(line.options, EnumeratePorts);
    case CommandLine::Ask::Refused:
        WriteText(stderr, "tq73ctl: " + line.text);
        return ExitStatus::Usage;
    default:
        WriteText(stdout, line.text);
        return ExitStatus::Ok;
    }
}

} // namespace

// Whatever is thrown (memory running out, in practice) ends the program with its own status, once the ports
// have been closed on the way out. Output that could not be written ends it with a status of its own, whatever
// the command did (which it has recorded in its receipt when it wrote to a device).
int main(int argc, char* argv[]) {
    PutPortsBackOnStopSignals();
    ExitStatus status = ExitStatus::Internal;
    try {
        status = Run(argc, argv);
    } catch (const std::exception& failure) {
        Print(stderr, "tq73ctl: cannot go on: {}\n", failure.what());
    } catch (...) {
        Print(stderr, "tq73ctl: cannot go on\n");
    }
    return static_cast<int>(CloseOutput() ? status : Worse(status, ExitStatus::OutputFailed));
}
