#include "cli/output.h"

// Terminals, pipes and files all take UTF-8 with LF.
void WriteText(std::FILE* stream, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::ferror(stream) != 0) {
        NoteOutputFailed();
    }
}
