// Writes the main window's DIALOGEX statement to the file named by its argument. Built for the machine that
// builds, since the resource compiler needs its output during the build.
#include "app/control_ids.h"
#include "app/dialog_script.h"
#include "app/window_template.h"

#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dialog_rc OUTPUT.rc\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated from the window template (app/window_template.cpp): do not edit.\n"
        << DialogScript(IDD_TQ73SET_DIALOG, MainWindowTemplate());
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_dialog_rc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
