/*
 * Entry point: runs start-up and exits with 0 whatever it returned.
 */
#include "app/win32/CTQ73setApp.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTQ73setApp app;
    app.InitInstance();
    return 0;
}
