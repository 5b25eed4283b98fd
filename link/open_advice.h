#pragma once

#include <string>

// Why the system refused to open a port and what the user can do about it, in one sentence of English, from
// what the system lets this user see: the group a node belongs to, the program that holds the port. Empty when
// there is nothing to add to the code's own description. `port` is the system's name of the port, the one
// OpenPort took (ttyACM0, COM5); `code` the error code the open failed with.
std::string OpenAdvice(const std::string& port, int code);

// A report of the refused open on one line, followed by the advice on it.
inline std::string WithOpenAdvice(const std::string& line, const std::string& port, int code) {
    const std::string advice = OpenAdvice(port, code);
    return advice.empty() ? line : line + "; " + advice;
}
