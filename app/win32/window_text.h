#pragma once

#include <string>
#include <windows.h>

// A window's or dialog item's text, whole.
std::wstring WindowText(HWND window);
