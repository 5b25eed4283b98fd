#pragma once

#include "app/window_template.h"

#include <string>

// The window template as a resource script's DIALOGEX statement, the way the Windows build carries it: one
// source for the layout of every host. The script is UTF-8 and names styles by <windows.h>'s symbols, so the
// resource compiler reads it with that header included and told the code page (windres -c 65001).
std::string DialogScript(int id, const WindowTemplate& window);
