#include "app/qt/CTQ73setApp.h"
#include "app/qt/start_messages.h"

#include <cstdlib>

int main(int argc, char* argv[]) {
    // Without a display the application object is where the program ends, with one line that says so.
    StartMessages startMessages(argc > 0 ? argv[0] : "");
    CTQ73setApp app(argc, argv);
    startMessages.PassOn();
    return app.InitInstance() ? app.exec() : EXIT_SUCCESS;
}
