// Shows TQ-73set.exe for scripts/screenshot-win: lists the simulated TQ-73 behind COM5 as a device, starts the
// window, and connects when told. One line on standard output says what is on show; one line on standard input
// moves on: "idle", then after the first line read "connected" (or the first message box), then it ends.
#include "app/control_ids.h"
#include "tests/e2e/win32/window_driver.h"
#include "tests/ports/registered_devices_win.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_driver PROGRAM.exe\n");
        return 2;
    }
    RegisteredDevices devices(L"VID_7173&PID_0073");
    // As a Japanese Windows names a TQ-73 on its own USB serial driver, which the manual tells of.
    devices.Add({{L"USB シリアル デバイス", L"USB シリアル デバイス (COM5)"}});
    const std::string program = argv[1];
    WindowDriver window(std::wstring(program.begin(), program.end()));
    if (!window.Window()) {
        std::fprintf(stderr, "screenshot_driver: %s showed no window\n", argv[1]);
        return 1;
    }
    std::string line;
    std::printf("idle\n");
    std::fflush(stdout);
    std::getline(std::cin, line);
    const std::vector<MessageBoxSeen> boxes = window.Click(IDC_CONNECT);
    std::printf("%s\n", boxes.empty() ? "connected" : "message box");
    std::fflush(stdout);
    std::getline(std::cin, line);
    return 0;
}
