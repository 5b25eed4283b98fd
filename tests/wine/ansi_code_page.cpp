#include <windows.h>

#include <cstdio>

// Prints the ANSI code page the program runs in, so that a test can see that the locale it asked Wine for
// took effect.
int main() {
    std::printf("ANSI code page %u.\n", GetACP());
    return 0;
}
