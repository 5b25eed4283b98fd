#pragma once

// From here on, a signal that ends the program (SIGINT, SIGTERM, SIGHUP; on Windows the console's Ctrl-C,
// Ctrl-Break and close events) first puts every open port back as a close does, then ends the program as that
// signal would have, so that a shell sees why it ended.
void PutPortsBackOnStopSignals();

// From here on, such a signal asks the program to stop rather than ending it: StopAsked() becomes true, and the
// program ends when it has put its ports back and said what it did. A second signal ends it at once, as above.
void StopGentlyOnStopSignals();
bool StopAsked();
