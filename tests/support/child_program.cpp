/*
 * Starts a program with posix_spawn, with its standard input, output and error each on a pipe. A
 * test can then write to its input, read its output line by line or for a short while, signal it
 * and wait for its exit status. m_pid stays positive until Wait reaps the child; after that the
 * destructor neither kills nor waits.
 */
#include "tests/support/child_program.h"

#include "tests/support/line_io.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn, so the child gets the test's environment, including anything set with
// setenv beforehand.
extern char** environ;

namespace {

// Setting -1 makes a second close of the same member do nothing.
void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

} // namespace

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args) {
    int input[2];
    int output[2];
    int error[2];
    // The O_CLOEXEC copies close when the child execs; the dup2 targets 0, 1 and 2 do not carry
    // the flag and stay open.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(error, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the child's ends closed here, reads see end of file once the child has exited, and
    // CloseInput gives the child end of file on its input.
    close(input[0]);
    close(output[1]);
    close(error[1]);
    m_input = input[1];
    m_output = output[0];
    m_error = error[0];
}

ChildProgram::~ChildProgram() {
    if (m_pid > 0) {
        // Killing and then reaping keeps a test that ends early from leaving the child running or
        // unreaped.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    CloseFd(m_input);
    CloseFd(m_output);
    CloseFd(m_error);
}

std::string ChildProgram::ReadOutputLine() {
    // An empty line and no line in time both come back empty; callers treat empty as nothing
    // having come.
    std::string line = line_io::ReadUntil(m_output, '\n');
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

void ChildProgram::WriteInput(std::string_view bytes) {
    line_io::WriteAll(m_input, bytes);
}

void ChildProgram::CloseInput() {
    CloseFd(m_input);
}

void ChildProgram::Signal(int signal) {
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

int ChildProgram::Wait(std::chrono::seconds patience) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            // Reported the way shells report it: a signal gives 128 plus its number, so SIGTERM
            // (15) gives 143. Running out of patience, or a child already reaped, gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

std::string ChildProgram::Output() {
    return line_io::ReadFor(m_output, std::chrono::milliseconds(200));
}

std::string ChildProgram::ErrorOutput() {
    return line_io::ReadFor(m_error, std::chrono::milliseconds(200));
}
