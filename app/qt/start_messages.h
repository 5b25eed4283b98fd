#pragma once

// Holds back Qt's messages from its construction until PassOn: the time the application object takes to be
// built. Started without a display, Qt prints its platform plugin warnings there and aborts; with this in place
// the program ends instead with one line saying that no display could be opened, and status 1. Only one may
// exist at a time.
class StartMessages {
public:
    // `program` is the path the program was started by (argv[0]); the line is headed by its name.
    explicit StartMessages(const char* program);
    // Passes on whatever is still held.
    ~StartMessages();
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

    // Gives the messages held so far to the handler that was there before, and puts that handler back.
    void PassOn();
};
