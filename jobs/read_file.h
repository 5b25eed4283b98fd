#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Up to `limit` bytes of the file at `path`, read to its end. It is opened without waiting, so a FIFO that no
// program writes to reads as empty rather than blocking; a pipe that is open already (/dev/stdin, <(...)) is read
// as it comes. None, with the system's reason in `error`, when it cannot be opened or read.
std::optional<std::string> ReadUpTo(const std::string& path, std::size_t limit, std::string& error);
