#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// A text of the window, by the name it has in its header.
struct WindowText {
    std::string_view name;
    std::string_view text;
};

// The heading the manual gives a message, as it reads: the message with each %d as N and %% as %; its line
// feeds stay, since the manual breaks the line there too.
std::string MessageHeading(std::string_view message);

// A part of the manual: one language, from its <h1> to the next, and the text of every heading below the <h1>
// as it reads (line breaks as line feeds, other tags left out, entities decoded).
struct ManualPart {
    std::string title;
    std::vector<std::string> headings;
};
std::vector<ManualPart> ManualParts(std::string_view html);

// What the manual lacks, one line per missing heading: every part must head a section with every message.
// A manual without parts lacks them all.
std::vector<std::string> MissingMessages(std::string_view html, std::span<const WindowText> messages);

// The names of the texts a header defines (inline constexpr char kName[] = ...) that are not among `known`: a
// text added to the window's headers must be placed among the messages the manual explains or among those it
// does not.
std::vector<std::string> UnknownTexts(std::string_view header, std::span<const std::string_view> known);

// The whole of a file, as its bytes; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& text);
