#pragma once

#include "text/code_page.h"

// The code page in which the system's byte texts, and with them the device's replies, are read character by
// character: the ANSI code page on Windows, UTF-8 elsewhere.
CodePage SystemCodePage();
