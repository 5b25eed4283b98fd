#pragma once

#include "jobs/setting.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A configuration is well under a kibibyte; a file larger than this is refused before it is read.
inline constexpr std::uintmax_t kMaxConfigurationSize = 1024 * 1024;

// The text of a file (or of a pipe such as /dev/stdin). None, with the reason in `error`, when it cannot be read,
// is a directory or is larger than `maxSize`, which is then not read.
std::optional<std::string> ReadTextFile(const std::string& path, std::uintmax_t maxSize, std::string& error);

// ReadTextFile with kMaxConfigurationSize, the reason saying that the file is no configuration.
std::optional<std::string> ReadConfigurationFile(const std::string& path, std::string& error);

// JSON as nlohmann reads it, but a key that comes twice in one object, or nesting deeper than a configuration's
// (8 levels), is refused, with the reason in `error`.
std::optional<nlohmann::ordered_json> ParseStrictly(std::string_view text, std::string& error);

// The settings a configuration file names. None, with the reason in `error`, when the text is no JSON (invalid
// UTF-8, trailing text, a key twice in one object, nesting deeper than a configuration's), is not this format,
// names a key it does not know (but within "device", which is for the reader only), or gives a value of the
// wrong type. A UTF-8 byte-order mark is taken.
std::optional<std::vector<Setting>> ParseConfiguration(std::string_view text, std::string& error);
