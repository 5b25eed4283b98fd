#pragma once

#include <cstdio>
#include <string_view>

// tq73ctl's texts are UTF-8 with lines ending in LF; these write them to standard output or standard error as
// the system shows text. Elsewhere than Windows the bytes go out as they are. On Windows every line ends in
// CR LF, as Windows programs write text; a console gets the text as UTF-16 (WriteConsoleW), so that it shows
// whatever the console's code page, and a pipe or a file gets the UTF-8 bytes.
void WriteText(std::FILE* stream, std::string_view text);

// printf's formatting, written as WriteText does.
[[gnu::format(printf, 2, 3)]] void Print(std::FILE* stream, const char* format, ...);
