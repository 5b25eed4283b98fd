#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/stop_signals.h"
#include "ports/enumerate_ports.h"
#include "text/version.h"

#include <cstdio>
#include <exception>
#include <span>

namespace {

int Run(int argc, char* argv[]) {
    const ParsedOptions parsed = ParseOptions(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    if (!parsed.error.empty()) {
        Print(stderr, "tq73ctl: {}\nTry 'tq73ctl --help'.\n", parsed.error);
        return static_cast<int>(ExitStatus::Usage);
    }
    switch (parsed.options.command) {
    case Options::Command::Help:
        WriteText(stdout, HelpText());
        return 0;
    case Options::Command::Version:
        Print(stdout, "tq73ctl {}\n", TQ73_VERSION);
        return 0;
    default:
        return static_cast<int>(RunCommand(parsed.options, EnumeratePorts));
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
