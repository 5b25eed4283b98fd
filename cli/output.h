#pragma once

#include <fmt/core.h>
#include <nlohmann/json_fwd.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

// tq73ctl's texts are UTF-8 with lines ending in LF; these write them to standard output or standard error as
// the system shows text. Elsewhere than Windows the bytes go out as they are. On Windows every line ends in
// CR LF, as Windows programs write text; a console gets the text as UTF-16 (WriteConsoleW), so that it shows
// whatever the console's code page, and a pipe or a file gets the UTF-8 bytes.
void WriteText(std::FILE* stream, std::string_view text);

// Whether a write to standard output or standard error failed (a broken pipe, a full disk, a file-size
// limit), now or before: a script must not believe it has the output.
bool OutputFailed();
// Flushes and closes both streams, last of all; false when anything written to them failed.
bool CloseOutput();
// For the system's WriteText: a write that failed.
void NoteOutputFailed();

// {fmt}'s formatting, written as WriteText does.
template <class... Args> void Print(std::FILE* stream, fmt::format_string<Args...> format, Args&&... args) {
    WriteText(stream, fmt::format(format, std::forward<Args>(args)...));
}

// "tq73ctl: TEXT" on standard error, a line of its own.
void PrintError(std::string_view text);

// A JSON document on standard output, indented by two. A text that is not UTF-8 (a port's name is the system's)
// is written with U+FFFD for the bytes that do not decode rather than refused.
void PrintJson(const nlohmann::ordered_json& document);
// The same on one line, for JSON Lines.
void PrintJsonLine(const nlohmann::ordered_json& document);
