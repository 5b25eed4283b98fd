// bench-load-link PATH LOADS: the load through our device link, as the window sends it on connecting.
#include "bench/load_program.h"
#include "link/device_link.h"

#include <cstdio>
#include <string_view>

namespace {

// Prints each report the link makes to stderr as one line, under the program's name.
class StderrReporter : public Reporter {
public:
    void Show(const Report& report) override { std::fprintf(stderr, "bench-load-link: %s\n", report.text.c_str()); }
};

class LinkLoadClient : public LoadClient {
public:
    // m_link is built from m_reporter, which works only because m_reporter is declared first.
    // Swapping the two fields would hand the link a reporter that is not yet constructed.
    LinkLoadClient() : m_link(m_reporter) {}

    bool Open(const std::string& path) {
        constexpr std::string_view kDev = "/dev/";
        // OpenPort takes the name under /dev/, so "/dev/ttyUSB0" opens "ttyUSB0". Any other path
        // is refused before the link is touched.
        if (!path.starts_with(kDev)) {
            std::fprintf(stderr, "bench-load-link: %s is not under %s\n", path.c_str(), kDev.data());
            return false;
        }
        return !Failed(m_link.OpenPort(path.substr(kDev.size())));
    }

    bool Exchange(std::string_view command) override {
        // The reply is dropped; only whether the exchange failed matters here.
        ReplyBuffer reply;
        return !Failed(m_link.SendCommand(reply, command));
    }

private:
    StderrReporter m_reporter;
    DeviceLink m_link;
};

} // namespace

int main(int argc, char** argv) {
    return RunLoadProgram(argc, argv, [](const std::string& path) -> std::unique_ptr<LoadClient> {
        auto client = std::make_unique<LinkLoadClient>();
        return client->Open(path) ? std::move(client) : nullptr;
    });
}
