#pragma once

#include <string>
#include <string_view>

// Windows takes its texts in UTF-16; the program's are UTF-8, and what a device sent is read in the system's
// ANSI code page. `codePage` is a Windows code page: CP_UTF8, CP_ACP or a number such as 932. A text is
// converted whole, NULs included; one the system cannot convert, or too long for it (2^31 units or more),
// becomes an empty text.

// Bytes that are no character of the code page (a device's text need not be UTF-8) become U+FFFD rather than
// cutting the text short.
std::wstring Widen(std::string_view text, unsigned codePage);
std::wstring Widen(std::string_view utf8);

// Characters the code page lacks become its default character, never a look-alike ("１" is not "1").
std::string Narrow(std::wstring_view text, unsigned codePage);
std::string Narrow(std::wstring_view utf16);

// The code page a text is narrowed into, CP_ACP resolved to `acp` (the system's ANSI code page, GetACP()),
// and the WideCharToMultiByte flags (a DWORD) that code page takes.
struct Narrowing {
    unsigned codePage;
    unsigned long flags;
};
Narrowing NarrowingFor(unsigned codePage, unsigned acp);
