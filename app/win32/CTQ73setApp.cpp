/*
 * Runs the window's loop only if it was created; false then ends the program.
 */
#include "app/win32/CTQ73setApp.h"

#include "app/win32/dialog_window.h"

bool CTQ73setApp::InitInstance() {
    DialogWindow dialog;
    if (dialog.Create()) {
        dialog.RunModalLoop();
    }
    return false;
}
