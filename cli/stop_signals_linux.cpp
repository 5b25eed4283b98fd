#include "cli/stop_signals.h"

#include "link/serial_port.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> g_gently = false;
std::atomic<bool> g_stopAsked = false;
// The stop signals this program takes: those not ignored when it started.
sigset_t g_taken;

// Puts the ports back, then ends the program as the signal would have, so that a shell sees why it ended.
[[noreturn]] void EndBy(int signal) {
    PutBackOpenPorts();
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// The one thread the stop signals reach: every other has them blocked from the start, so none lands between the
// opening of a port and its registration, and the ports are put back here alone.
void TakeStopSignals() {
    for (;;) {
        int signal = 0;
        if (sigwait(&g_taken, &signal) != 0) {
            continue;
        }
        if (!g_gently || g_stopAsked.exchange(true)) {
            EndBy(signal);
        }
    }
}

} // namespace

void PutPortsBackOnStopSignals() {
    // A broken pipe or a file grown past its limit is then a write that fails, as any other (see output.h).
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    sigemptyset(&g_taken);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // One ignored at the start stays so (nohup, a background job's SIGINT): a blocked signal would be taken
        // even so.
        struct sigaction found = {};
        if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) {
            sigaddset(&g_taken, signal);
        }
    }
    pthread_sigmask(SIG_BLOCK, &g_taken, nullptr);
    std::thread(TakeStopSignals).detach();
}

void StopGentlyOnStopSignals() {
    g_gently = true;
}

bool StopAsked() {
    return g_stopAsked;
}
