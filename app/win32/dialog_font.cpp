#include "app/win32/dialog_font.h"

#include <cstring>
#include <optional>
#include <windows.h>

namespace {

// The fixed part of DLGTEMPLATEEX: dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kStyleOffset = 12;

class TemplateReader {
public:
    explicit TemplateReader(const std::vector<std::byte>& bytes) : m_bytes(bytes) {}

    std::optional<std::uint16_t> Word(std::size_t offset) const {
        if (offset + 2 > m_bytes.size()) {
            return std::nullopt;
        }
        std::uint16_t value;
        std::memcpy(&value, m_bytes.data() + offset, 2);
        return value;
    }
    std::optional<std::uint32_t> Dword(std::size_t offset) const {
        if (offset + 4 > m_bytes.size()) {
            return std::nullopt;
        }
        std::uint32_t value;
        std::memcpy(&value, m_bytes.data() + offset, 4);
        return value;
    }
    // The offset after a NUL-terminated UTF-16 string.
    std::optional<std::size_t> AfterString(std::size_t offset) const {
        for (;; offset += 2) {
            const std::optional<std::uint16_t> c = Word(offset);
            if (!c) {
                return std::nullopt;
            }
            if (*c == 0) {
                return offset + 2;
            }
        }
    }
    // The offset after a menu or class field: none (0), an ordinal (0xFFFF and a number) or a string.
    std::optional<std::size_t> AfterNameOrOrdinal(std::size_t offset) const {
        const std::optional<std::uint16_t> first = Word(offset);
        if (!first) {
            return std::nullopt;
        }
        if (*first == 0) {
            return offset + 2;
        }
        if (*first == 0xFFFF) {
            return offset + 4 <= m_bytes.size() ? std::optional(offset + 4) : std::nullopt;
        }
        return AfterString(offset);
    }

private:
    const std::vector<std::byte>& m_bytes;
};

struct FontPlace {
    std::size_t face;  // where the face name starts
    std::size_t items; // where the first item starts, on a DWORD boundary
};

std::optional<FontPlace> FindFont(const std::vector<std::byte>& bytes) {
    const TemplateReader reader(bytes);
    if (reader.Word(0) != 1 || reader.Word(2) != 0xFFFF) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> style = reader.Dword(kStyleOffset);
    if (!style || (*style & DS_SETFONT) == 0) {
        return std::nullopt;
    }
    std::optional<std::size_t> offset = reader.AfterNameOrOrdinal(kHeaderSize); // menu
    if (offset) {
        offset = reader.AfterNameOrOrdinal(*offset); // window class
    }
    if (offset) {
        offset = reader.AfterString(*offset); // title
    }
    if (!offset || *offset + 6 > bytes.size()) { // point size, weight, italic, character set
        return std::nullopt;
    }
    const std::size_t face = *offset + 6;
    const std::optional<std::size_t> afterFace = reader.AfterString(face);
    if (!afterFace) {
        return std::nullopt;
    }
    const std::size_t items = (*afterFace + 3) & ~std::size_t{3};
    if (items > bytes.size()) {
        return std::nullopt;
    }
    return FontPlace{face, items};
}

// Whether the font mapper gives `face` itself when asked for it, rather than another face it maps the request to.
// A face the system substitutes (a font substitute in the registry) counts as present.
bool HasFontFace(const wchar_t* face) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, given);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return lstrcmpiW(given, face) == 0;
}

} // namespace

std::wstring DialogFontFace() {
    for (const wchar_t* face : {L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI"}) {
        if (HasFontFace(face)) {
            return face;
        }
    }
    // A name every Windows maps to its dialog font.
    return L"MS Shell Dlg";
}

std::vector<std::byte> WithFontFace(const std::vector<std::byte>& dialogTemplate, const std::wstring& face) {
    const std::optional<FontPlace> font = FindFont(dialogTemplate);
    if (!font) {
        return {};
    }
    std::vector<std::byte> result(dialogTemplate.begin(), dialogTemplate.begin() + font->face);
    const auto* name = reinterpret_cast<const std::byte*>(face.c_str());
    result.insert(result.end(), name, name + (face.size() + 1) * sizeof(wchar_t));
    // Items start on a DWORD boundary; their own padding is relative to the template's start, so they are
    // copied whole once the new face is padded to one.
    result.resize((result.size() + 3) & ~std::size_t{3}, std::byte{0});
    result.insert(result.end(), dialogTemplate.begin() + font->items, dialogTemplate.end());
    return result;
}

std::wstring FontFaceOf(const std::vector<std::byte>& dialogTemplate) {
    const std::optional<FontPlace> font = FindFont(dialogTemplate);
    if (!font) {
        return {};
    }
    std::wstring face;
    const TemplateReader reader(dialogTemplate);
    for (std::size_t offset = font->face; reader.Word(offset) != 0; offset += 2) {
        face += static_cast<wchar_t>(*reader.Word(offset));
    }
    return face;
}
