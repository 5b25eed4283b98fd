#pragma once

#include "tests/support/child_program.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Another program (tests/support/hold_port.cpp) holding a port while this object lives.
class PortHolder {
public:
    enum class How { Lock, Exclusive };

    // `runner`, when given, is a command that runs the program in its place (setpriv and its options, to hold
    // the port as another user).
    PortHolder(const std::string& path, How how, const std::vector<std::string>& runner = {});
    // Lets the port go and waits for the program to end.
    ~PortHolder();
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    // True once the program reported that it holds the port.
    bool holds() const { return m_holds; }
    pid_t pid() const { return m_program.pid(); }

private:
    explicit PortHolder(const std::vector<std::string>& commandLine);

    // The program inherits the environment, umockdev's preload library with it, so it sees the same testbed.
    ChildProgram m_program;
    bool m_holds;
};
