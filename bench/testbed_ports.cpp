// bench-testbed PORTS: a umockdev testbed with PORTS fake USB serial adapters (ttyUSB0 ...), each with its
// node. Prints the testbed's directory, the UMOCKDEV_DIR under which a program started through
// testbed/umockdev-run sees these ports instead of the system's, and keeps the testbed until stdin closes.
#include "testbed/testbed.h"
#include "testbed/usb_serial_device.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const int ports = argc == 2 ? std::atoi(argv[1]) : 0;
    if (ports < 1) {
        std::fprintf(stderr, "usage: bench-testbed PORTS\n");
        return 2;
    }
    Testbed testbed;
    for (int i = 0; i < ports; ++i) {
        if (!testbed.Add(FtdiAdapter(1, i + 1, i).Description())) {
            return 1;
        }
    }
    const char* directory = std::getenv("UMOCKDEV_DIR");
    if (directory == nullptr) {
        std::fprintf(stderr, "bench-testbed: umockdev set no UMOCKDEV_DIR\n");
        return 1;
    }
    std::printf("%s\n", directory);
    std::fflush(stdout);
    // Wait until the caller closes stdin, whatever it sends.
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
}
