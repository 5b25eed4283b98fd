/*
 * Searches byte texts so that a match never starts on the trail byte of a double-byte character.
 * FindInCodePage moves one character at a time with CharLength, which uses IsLeadByte's lead
 * ranges for each code page.
 */
#include "text/code_page.h"

namespace {

bool IsLeadByte(unsigned char byte, CodePage codePage) {
    switch (codePage) {
    case CodePage::SingleByteOrUtf8:
        return false;
    case CodePage::Cp932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case CodePage::DoubleByte:
        return byte >= 0x81 && byte <= 0xFE;
    }
    return false;
}

} // namespace

std::size_t CharLength(std::string_view text, std::size_t pos, CodePage codePage) {
    // A lead byte in the last position counts as one byte, so a step never passes the end; pos
    // must be inside text.
    if (IsLeadByte(static_cast<unsigned char>(text[pos]), codePage) && pos + 1 < text.size()) {
        return 2;
    }
    return 1;
}

std::size_t FindInCodePage(std::string_view text, std::string_view needle, CodePage codePage, std::size_t from) {
    if (codePage == CodePage::SingleByteOrUtf8) {
        return text.find(needle, from);
    }
    // In Cp932, searching "g" in "\x83\x67g" steps from 0 to 2. This skips the trail byte 0x67 at
    // position 1 and finds position 2.
    for (std::size_t pos = from; pos < text.size(); pos += CharLength(text, pos, codePage)) {
        if (text.substr(pos, needle.size()) == needle) {
            return pos;
        }
    }
    return std::string_view::npos;
}
