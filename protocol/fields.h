#pragma once

#include "text/code_page.h"

#include <string>
#include <string_view>
#include <vector>

using FieldList = std::vector<std::string>;

// Cuts a reply payload at commas, in the code page the system reads the device's bytes in. Empty fields are
// kept: n commas always give n + 1 fields.
FieldList SplitFields(std::string_view payload, CodePage codePage);
