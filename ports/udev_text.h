#pragma once

#include <string_view>

// A property or attribute as libudev gives it: a C string, or NULL where the device has none.
inline std::string_view UdevText(const char* text) {
    return text != nullptr ? text : "";
}
