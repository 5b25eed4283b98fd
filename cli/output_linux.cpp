#include "cli/output.h"

#include "text/showable_text.h"

#include <cstring>

// Terminals, pipes and files all take UTF-8 with LF.
void WriteText(std::FILE* stream, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::ferror(stream) != 0) {
        NoteOutputFailed();
    }
}

std::string DeviceText(std::string_view bytes) {
    return ShowableText(bytes);
}

std::string SystemMessage(int code) {
    return std::strerror(code);
}
