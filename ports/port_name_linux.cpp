/*
 * Turns a port name or a path into the node name OpenPort takes. A name without '/' passes
 * unchanged. A path has its links followed by hand to the node, which must exist and lie under
 * /dev.
 */
#include "ports/port_name.h"

#include <filesystem>
#include <system_error>

namespace {

// As many links as the system follows before it gives up.
constexpr int kMaxLinks = 40;

} // namespace

std::optional<std::string> PortNamed(std::string_view given, std::string& error) {
    // "ttyACM0" is returned as given, without looking for the node.
    if (given.find('/') == std::string_view::npos) {
        return std::string(given);
    }
    // The links are followed one by one rather than through realpath, which umockdev's stand-in gets wrong.
    std::filesystem::path node = std::filesystem::path(given).lexically_normal();
    std::error_code failure;
    for (int hops = 0; std::filesystem::is_symlink(node, failure); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(node, failure);
        // The count is checked at each link, so a chain longer than kMaxLinks is refused when it
        // reaches the next link.
        if (failure || hops == kMaxLinks) {
            error = std::string(given) + ": " + (failure ? failure.message() : "too many links");
            return std::nullopt;
        }
        // A relative target is resolved against the link's own directory: /dev/serial/by-id/x
        // pointing to ../../ttyACM0 becomes /dev/ttyACM0.
        node = (target.is_absolute() ? target : node.parent_path() / target).lexically_normal();
    }
    if (!std::filesystem::exists(node, failure)) {
        error = std::string(given) + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message();
        return std::nullopt;
    }
    const std::string path = node.string();
    constexpr std::string_view kDev = "/dev/";
    if (!path.starts_with(kDev)) {
        error = std::string(given) + " is no device under /dev";
        return std::nullopt;
    }
    // Only the /dev/ prefix is cut, so /dev/pts/3 gives "pts/3".
    return path.substr(kDev.size());
}

std::string_view PortNameHelp() {
    return "its name (ttyACM0) or a path (/dev/ttyUSB0, /dev/serial/by-id/...)";
}
