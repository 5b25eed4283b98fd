#pragma once

#include <string>

// The program file's own path, and the names taken from it.
std::wstring ProgramPath(); // empty when the system does not say
// The program file's name without its extension: every message box's caption, so a renamed copy speaks with
// its own name.
std::wstring ApplicationName();
// The help file: the program's path with its extension replaced by .chm, so a renamed copy looks for its own.
std::wstring HelpFilePath();
