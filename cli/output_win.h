#pragma once

#include <string>
#include <string_view>

// The text with each LF turned into CR LF: the line ends of Windows text, in a console, a pipe or a file.
std::string WithCrLf(std::string_view text);
