/*
 * On Linux, device bytes go to ShowableText as UTF-8, and error texts come from std::strerror.
 */
#include "jobs/system_text.h"

#include "text/showable_text.h"

#include <cstring>

std::string DeviceText(std::string_view bytes) {
    return ShowableText(bytes);
}

std::string SystemMessage(int code) {
    return std::strerror(code);
}
