#include "cli/output.h"

// Terminals, pipes and files all take UTF-8 with LF.
void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}
