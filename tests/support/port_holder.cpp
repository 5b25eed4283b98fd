/*
 * Starts the port-holding program, directly or through a runner command, and reads its first
 * output line; only "held" counts as holding the port. The destructor closes the child's standard
 * input and then waits for it to end, up to Wait's default.
 */
#include "tests/support/port_holder.h"

namespace {

// The runner's command line, the program and its arguments after it.
std::vector<std::string> CommandLine(const std::vector<std::string>& runner, const std::string& path,
                                     PortHolder::How how) {
    std::vector<std::string> line = runner;
    // The program gets the port's path and then the way to hold it, as the word "lock" or
    // "exclusive".
    line.insert(line.end(), {HOLD_PORT_PROGRAM, path, how == PortHolder::How::Lock ? "lock" : "exclusive"});
    return line;
}

} // namespace

PortHolder::PortHolder(const std::string& path, How how, const std::vector<std::string>& runner)
    : PortHolder(CommandLine(runner, path, how)) {}

PortHolder::PortHolder(const std::vector<std::string>& commandLine)
    : m_program(commandLine.front(), {commandLine.begin() + 1, commandLine.end()}),
      m_holds(m_program.ReadOutputLine() == "held") {}

PortHolder::~PortHolder() {
    m_program.CloseInput();
    m_program.Wait();
}
