#pragma once

#include <cstddef>
#include <string>

// One line of a receipt, as apply --undo reads it.
struct ReceiptRecord {
    std::size_t number = 0; // the line's number in the file
    std::string port;
    std::string serial;
    // A `writing` line: its commands may have been written, unless a `done` line of the device follows it.
    bool writing = false;
    // Its commands were or may have been written: a `writing` line, or a `done` line that wrote something or
    // whose last command got no answer.
    bool wrote = false;
    // The `before` configuration as JSON, empty when the line has none.
    std::string before;
};
