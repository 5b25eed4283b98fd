#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// The window's texts are UTF-8 (or, for what a device sent, the system's ANSI code page, in which they were
// read); Windows takes UTF-16. `codePage` is a Windows code page: CP_UTF8 or CP_ACP.
std::wstring Widen(std::string_view text, unsigned codePage);
// Characters the code page lacks become its default character, never a look-alike ("１" is not "1").
std::string Narrow(std::wstring_view text, unsigned codePage);

// The code page a text is narrowed into, CP_ACP resolved to `acp` (the system's ANSI code page, GetACP()),
// and the WideCharToMultiByte flags that code page takes.
struct Narrowing {
    unsigned codePage;
    DWORD flags;
};
Narrowing NarrowingFor(unsigned codePage, unsigned acp);

// A window's or dialog item's text, whole.
std::wstring WindowText(HWND window);
