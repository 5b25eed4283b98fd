#include "link/open_advice.h"

#include "link/serial_port.h"

// A COM port opens for one handle at a time, so access to it is denied while any other program has it open.
std::string OpenAdvice(const std::string& port, int code) {
    if (!HeldByAnother(code)) {
        return {};
    }
    return "another program has " + port +
           " open (a terminal program, or another TQ-73set or tq73ctl): close it, then try again";
}
