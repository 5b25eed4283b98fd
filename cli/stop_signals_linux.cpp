#include "cli/stop_signals.h"

#include "link/serial_port.h"

#include <csignal>

namespace {

extern "C" void OnStopSignal(int signal) {
    PutBackOpenPorts();
    // The signal stays blocked until the handler returns; it then takes its default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void PutPortsBackOnStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}
