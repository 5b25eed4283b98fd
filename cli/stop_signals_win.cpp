#include "cli/stop_signals.h"

#include "link/serial_port.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Runs on a thread of its own. FALSE hands the event on to the system's handler, which ends the program as
// Ctrl-C ends a console program (STATUS_CONTROL_C_EXIT).
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        PutBackOpenPorts();
    }
    return FALSE;
}

volatile LONG g_stopAsked = 0;

// Ctrl-C and Ctrl-Break ask to stop, the first time; closing the console cannot wait.
BOOL WINAPI OnConsoleEventGently(DWORD event) {
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && InterlockedExchange(&g_stopAsked, 1) == 0) {
        return TRUE;
    }
    return OnConsoleEvent(event);
}

} // namespace

void PutPortsBackOnStopSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void StopGentlyOnStopSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    SetConsoleCtrlHandler(OnConsoleEventGently, TRUE);
}

bool StopAsked() {
    return InterlockedCompareExchange(&g_stopAsked, 0, 0) != 0;
}
