/*
 * Keeps a process-wide record of failed writes to standard output or standard error, which
 * WriteText sets and CloseOutput reads at the end, and sends JSON and error lines through
 * WriteText.
 */
#include "cli/output.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <string>

namespace {

std::atomic<bool> g_outputFailed = false;

} // namespace

void NoteOutputFailed() {
    g_outputFailed = true;
}

bool OutputFailed() {
    return g_outputFailed || std::ferror(stdout) != 0 || std::ferror(stderr) != 0;
}

bool CloseOutput() {
    // Flushing first lets a write that the flush fails count before the flag is read; stdout is
    // closed even when that went wrong.
    const bool flushed = std::fflush(stdout) == 0 && std::fflush(stderr) == 0 && !OutputFailed();
    const bool closed = std::fclose(stdout) == 0;
    return flushed && closed && std::fclose(stderr) == 0;
}

void PrintError(std::string_view text) {
    Print(stderr, "tq73ctl: {}\n", text);
}

void PrintJson(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void PrintJsonLine(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}
