#pragma once

#include <cstddef>
#include <string_view>

// The code page in which byte texts are searched character by character. Which one the system uses is decided
// beside the system's own code (link/system_code_page.h); this is only how each is searched.
// SingleByteOrUtf8: UTF-8 and every single-byte code page, where no ASCII byte is ever part of a longer
//       character, so a byte search is already safe.
// Cp932: Shift-JIS, where a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte with it.
// DoubleByte: the other double-byte ANSI code pages (936, 949, 950), whose lead bytes are 0x81-0xFE.
enum class CodePage { SingleByteOrUtf8, Cp932, DoubleByte };

// Length in bytes of the character starting at text[pos]; never steps past the end of text.
std::size_t CharLength(std::string_view text, std::size_t pos, CodePage codePage);

// First position at or after `from` where `needle` starts on a character boundary, or npos.
std::size_t FindInCodePage(std::string_view text, std::string_view needle, CodePage codePage, std::size_t from = 0);
