#pragma once

// From here on, a signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows the console's Ctrl-C,
// Ctrl-Break and close events) first puts every open port back as a close does, then ends the program as that
// signal would have, so that a shell sees why it ended. A stop signal that was ignored when the program started
// stays ignored. SIGPIPE and SIGXFSZ are ignored: a write they would stop fails instead. On Linux, call it before
// any other thread starts: the signals are taken by a thread of their own, and blocked in every other.
void PutPortsBackOnStopSignals();

// From here on, such a signal asks the program to stop rather than ending it: StopAsked() becomes true, and the
// program ends when it has put its ports back and said what it did. A second signal ends it at once, as above.
void StopGentlyOnStopSignals();
bool StopAsked();
