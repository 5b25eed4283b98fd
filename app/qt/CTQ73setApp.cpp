#include "app/qt/CTQ73setApp.h"

#include "app/qt/dialog_window.h"

CTQ73setApp::CTQ73setApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The classic look, which is what the window was designed with.
    setStyle(QStringLiteral("Windows"));
    // Lets the desktop match the window to res/TQ-73set.desktop, and so to its icon.
    setDesktopFileName(QStringLiteral("TQ-73set"));
}

bool CTQ73setApp::InitInstance() {
    DialogWindow dialog;
    dialog.exec();
    return false;
}
