#pragma once

#include <string>

// The system's own description of one of its error codes (errno; GetLastError() on Windows), in UTF-8 and
// without a line end; empty when the system has none.
std::string SystemMessage(int code);
