/*
 * Turns UTF-8 into text in which control characters and malformed bytes are escaped. ShowableText
 * walks the input with Decode. A well-formed character is copied as it is, unless IsControl marks
 * it, in which case EscapedByte writes its code point. Where Decode finds no character, only that
 * one byte is escaped and the scan starts again at the next byte.
 */
#include "text/showable_text.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 character at text[pos] and its code point, or 0 when the bytes there
// are none: a stray continuation byte, a truncated sequence, an overlong form, a surrogate or a code point
// past U+10FFFF.
std::size_t Decode(std::string_view text, std::size_t pos, std::uint32_t& codePoint) {
    // Reads without a bounds check; the length test before the loop keeps the continuation reads
    // inside text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // C0 and C1 leads could only start overlong two-byte forms, and leads above F4 would go past
    // U+10FFFF, so the else branch rejects them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - pos < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // E0 80 AF decodes to 0x2F, which is below 0x800 and so overlong; ED A0 80 decodes to 0xD800,
    // a surrogate; both return 0.
    return codePoint < lowest || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool IsControl(std::uint32_t codePoint) {
    // The C1 range comes only from the pairs C2 80 to C2 9F; C2 9B, for example, is shown as
    // "\x9B".
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

} // namespace

std::string EscapedByte(unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // Only the low 8 bits are written, which is enough here because an escaped code point is at
    // most 0x9F.
    return {'\\', 'x', kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

std::string ShowableText(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t length = Decode(utf8, pos, codePoint);
        if (length == 0) {
            // Each byte of a broken sequence gets its own escape: a truncated E8 A8 becomes
            // "\xE8\xA8".
            shown += EscapedByte(static_cast<unsigned char>(utf8[pos]));
            ++pos;
            continue;
        }
        if (IsControl(codePoint)) {
            shown += EscapedByte(codePoint);
        } else {
            shown.append(utf8, pos, length);
        }
        pos += length;
    }
    return shown;
}
