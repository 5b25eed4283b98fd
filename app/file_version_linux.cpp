#include "app/file_version.h"

// No version resource here: the version project() sets is compiled in instead.
std::optional<FileVersion> ProgramFileVersion() {
    return ParseFileVersion(TQ73_FILE_VERSION);
}
