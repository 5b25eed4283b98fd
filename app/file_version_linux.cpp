#include "app/file_version.h"

#include "text/version.h"

// No version resource here: the version project() sets is compiled in instead.
std::optional<FileVersion> ProgramFileVersion() {
    return ParseFileVersion(TQ73_VERSION);
}
