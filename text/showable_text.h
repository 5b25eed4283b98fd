#pragma once

#include <string>
#include <string_view>

// UTF-8 text as it may safely reach a terminal or a JSON string: every character that is no printable one
// (C0 controls, DEL, C1 controls such as U+009B, which a terminal takes as the start of an escape sequence)
// becomes `\xNN` with its code point, and every byte that is not part of a well-formed UTF-8 character becomes
// `\xNN` with the byte. Everything else is kept as it is.
std::string ShowableText(std::string_view utf8);

// `\xNN` for a byte or a code point up to 0xFF.
std::string EscapedByte(unsigned value);
