#include "ports/instance_id.h"

#include <algorithm>

std::string SerialOfInstanceId(std::string_view id) {
    // Windows keeps the enumerator's name in upper case, but compares it in any.
    constexpr std::string_view kUsb = "USB\\";
    const auto sameLetter = [](char wanted, char c) { return wanted == (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
    const std::size_t last = id.rfind('\\');
    if (id.size() < kUsb.size() || !std::equal(kUsb.begin(), kUsb.end(), id.begin(), sameLetter) ||
        last + 1 == id.size()) {
        return {};
    }
    const std::string_view serial = id.substr(last + 1);
    return serial.find('&') == std::string_view::npos ? std::string(serial) : std::string();
}
