#pragma once

// From here on, a signal that ends the program (SIGINT, SIGTERM, SIGHUP; on Windows the console's Ctrl-C,
// Ctrl-Break and close events) first puts every open port back as a close does, then ends the program as that
// signal would have, so that a shell sees why it ended.
void PutPortsBackOnStopSignals();
