#include "cli/command_line.h"
#include "cli/output.h"
#include "cli/stop_signals.h"
#include "ports/enumerate_ports.h"

#include <cstdio>
#include <exception>
#include <span>

namespace {

int Run(int argc, char* argv[]) {
    const CommandLine line = ReadCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    switch (line.ask) {
    case CommandLine::Ask::Run:
        return static_cast<int>(line.command->run(line.options, EnumeratePorts));
    case CommandLine::Ask::Refused:
        WriteText(stderr, "tq73ctl: " + line.text);
        return static_cast<int>(ExitStatus::Usage);
    default:
        WriteText(stdout, line.text);
        return 0;
    }
}

} // namespace

// Whatever is thrown (memory running out, in practice) ends the program with its own status, once the ports
// have been closed on the way out.
int main(int argc, char* argv[]) {
    PutPortsBackOnStopSignals();
    try {
        return Run(argc, argv);
    } catch (const std::exception& failure) {
        Print(stderr, "tq73ctl: cannot go on: {}\n", failure.what());
    } catch (...) {
        Print(stderr, "tq73ctl: cannot go on\n");
    }
    return static_cast<int>(ExitStatus::Internal);
}
