#pragma once

#include "text/code_page.h"

#include <string>

// One serial port present on the system. `port` is the system's own name for it, the name it is opened by
// (`COM5` on Windows, `ttyACM0` on Linux); `label` is the friendly name the user picks it by.
struct PortEntry {
    std::string label;
    std::string port;
};

// Labels are UTF-8 on every system: udev gives UTF-8, and the Windows enumeration converts the system's UTF-16
// names to it. So they are searched in UTF-8, whatever the system's ANSI code page.
inline constexpr CodePage kLabelCodePage = CodePage::SingleByteOrUtf8;
