#pragma once

// Runs the real tq73ctl as a child process, for the tests of the program.

#include "tests/support/child_program.h"
#include "tests/support/json_outputs.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// What it prints as JSON is kept for the check against the schemas.
inline Outcome RunTq73ctl(const std::vector<std::string>& args) {
    const JsonOutputs kept(TQ73_JSON_OUTPUTS, args);
    ChildProgram program(TQ73CTL_PATH, args);
    const int status = program.Wait(std::chrono::seconds(20));
    Outcome outcome{status, program.Output(), program.ErrorOutput()};
    kept.Keep(outcome.out);
    return outcome;
}

// A file that goes when the test does.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        char name[] = "/tmp/tq73ctl-test-XXXXXX";
        const int fd = mkstemp(name);
        m_path = name;
        if (fd >= 0) {
            close(fd);
        }
        std::ofstream(m_path, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
