#include "cli/stop_signals.h"

#include "link/serial_port.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stopAsked = 0;

extern "C" void OnStopSignal(int signal) {
    PutBackOpenPorts();
    // The signal stays blocked until the handler returns; it then takes its default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void OnGentleStopSignal(int signal) {
    if (g_stopAsked != 0) {
        OnStopSignal(signal);
    }
    g_stopAsked = 1;
}

void Handle(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

void PutPortsBackOnStopSignals() {
    Handle(OnStopSignal);
}

void StopGentlyOnStopSignals() {
    Handle(OnGentleStopSignal);
}

bool StopAsked() {
    return g_stopAsked != 0;
}
