/*
 * On Linux, a device's bytes are shown as ShowableText makes them, with nothing more.
 */
#include "cli/device_text.h"

#include "text/showable_text.h"

std::string DeviceText(std::string_view bytes) {
    return ShowableText(bytes);
}
