#include "cli/output.h"

#include "text/showable_text.h"

#include <cstring>

// Terminals, pipes and files all take UTF-8 with LF.
void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::string DeviceText(std::string_view bytes) {
    return ShowableText(bytes);
}

std::string SystemMessage(int code) {
    return std::strerror(code);
}
