/*
 * Returns the C library's strerror text for an errno code, unchanged.
 */
#include "cli/system_message.h"

#include <cstring>

std::string SystemMessage(int code) {
    return std::strerror(code);
}
