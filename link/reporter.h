#pragma once

#include <string>

// What is shown to the user, and of what kind, so that a front end that does more than show it (a command
// line choosing its exit status, or describing a system code) need not read the text.
struct Report {
    enum class Kind {
        OpenFailed,        // code: the system's error code
        NotConnected,      //
        ExchangeFailed,    // code: the system's error code, the device's error number, or an exchange_code
        TimedOut,          // code: exchange_code::kTimedOut
        UnsupportedDevice, // not a TQ-73, or a reply without the fields it must carry
    };
    Kind kind;
    int code = 0;
    std::string text;
    // The code is the system's error code (errno, GetLastError()), which the system can describe.
    bool systemCode = false;

    friend bool operator==(const Report&, const Report&) = default;
};

// Shows what happened to the user where it is detected. The window shows a modal message box, so a call may
// run a nested event loop and return only after the user closed it.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void Show(const Report& report) = 0;
};
