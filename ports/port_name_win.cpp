#include "ports/port_name.h"

namespace {

// Windows numbers its COM ports from 1 to 256.
constexpr int kLastCom = 256;

// "COM" and a number as Windows writes it: no leading zero, which would name no device.
bool IsComName(std::string_view name) {
    if (name.size() < 4 || name.size() > 6) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if ((name[i] | 0x20) != "com"[i]) {
            return false;
        }
    }
    const std::string_view digits = name.substr(3);
    if (digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    return std::stoi(std::string(digits)) <= kLastCom;
}

} // namespace

std::optional<std::string> PortNamed(std::string_view given, std::string& error) {
    constexpr std::string_view kDevicePath = "\\\\.\\";
    const std::string_view name = given.starts_with(kDevicePath) ? given.substr(kDevicePath.size()) : given;
    if (!IsComName(name)) {
        error.clear();
        error.append("'").append(given).append("' is no COM port: name it as COM5 or \\\\.\\COM5");
        return std::nullopt;
    }
    return "COM" + std::string(name.substr(3));
}

std::string_view PortNameHelp() {
    return "COM5 or \\\\.\\COM5";
}
