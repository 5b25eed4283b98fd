#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The window is designed in "MS UI Gothic", which Windows outside Japan may lack (it is an optional font
// there). Then the window takes the first of a few Japanese UI fonts the system has, or the system's dialog
// font, and the dialog manager measures its dialog units on the font it took.

// The face the window is shown in on this system.
std::wstring DialogFontFace();

// A copy of an extended dialog template (DLGTEMPLATEEX) with the font `face`; empty when `dialogTemplate` is not
// a well-formed extended template with a font.
std::vector<std::byte> WithFontFace(const std::vector<std::byte>& dialogTemplate, const std::wstring& face);
// The font face an extended dialog template names; empty when it names none.
std::wstring FontFaceOf(const std::vector<std::byte>& dialogTemplate);
