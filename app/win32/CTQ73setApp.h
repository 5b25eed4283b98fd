#pragma once

// The application: its start-up runs the main window until the user closes it.
class CTQ73setApp {
public:
    // Shows the main window and returns once it is closed. Returns false: there is nothing left to run, so the
    // program ends.
    bool InitInstance();
};
