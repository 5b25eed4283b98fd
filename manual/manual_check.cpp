/*
 * Checks pandoc's HTML manual against the window's texts, and headers against known names.
 * ManualParts splits the page into language parts at each <h1> and reads every heading as text
 * through ReadAsText. MissingMessages then looks for every message's MessageHeading in every part.
 * UnknownTexts scans a header's text definitions on its own, and ReadWholeFile supplies both with
 * their input.
 */
#include "manual/manual_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// An element's content as it reads: white space as one blank, <br> as a line feed with no blank around it,
// other tags dropped, the entities pandoc writes decoded.
std::string ReadAsText(const std::string& html) {
    static const std::regex space(R"(\s+)");
    static const std::regex lineBreak(R"( ?<br\s*/?> ?)", std::regex::icase);
    static const std::regex tag(R"(<[^>]*>)");
    static const std::regex ends(R"(^ | $)");
    // Collapsing white space first keeps the source's own line feeds out of the text, so only a
    // <br> yields one; the blank beside a <br> goes with it, and ends trims one leading and one
    // trailing blank.
    std::string text = std::regex_replace(html, space, " ");
    text = std::regex_replace(std::regex_replace(std::regex_replace(text, lineBreak, "\n"), tag, ""), ends, "");
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    // &amp; is decoded last so that "&amp;lt;" ends as "&lt;" rather than "<"; searching again
    // from at + 1 steps past the character just written.
    for (const auto& [entity, character] : kEntities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

} // namespace

std::string MessageHeading(std::string_view message) {
    std::string heading;
    for (std::size_t i = 0; i < message.size(); ++i) {
        // Example: "Rate %d is too high" becomes "Rate N is too high", and "100%%" becomes "100%";
        // any other % stays as it is, as does a trailing one.
        if (message[i] == '%' && i + 1 < message.size() && (message[i + 1] == 'd' || message[i + 1] == '%')) {
            heading += message[++i] == 'd' ? 'N' : '%';
        } else {
            heading += message[i];
        }
    }
    return heading;
}

std::vector<ManualPart> ManualParts(std::string_view html) {
    static const std::regex heading(R"(<h([1-6])[^>]*>([\s\S]*?)</h\1>)", std::regex::icase);
    std::vector<ManualPart> parts;
    const std::string page(html);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), heading); it != std::sregex_iterator(); ++it) {
        const std::string text = ReadAsText((*it)[2].str());
        // Only <h1> opens a part; lower headings before the first <h1> belong to none and are
        // dropped. The backreference keeps <h2>...</h3> from matching.
        if ((*it)[1].str() == "1") {
            parts.push_back({text, {}});
        } else if (!parts.empty()) {
            parts.back().headings.push_back(text);
        }
    }
    return parts;
}

std::vector<std::string> MissingMessages(std::string_view html, std::span<const WindowText> messages) {
    std::vector<std::string> missing;
    const std::vector<ManualPart> parts = ManualParts(html);
    if (parts.empty()) {
        missing.push_back("the manual has no part (no <h1> heading), so it explains no message");
    }
    for (const ManualPart& part : parts) {
        for (const WindowText& message : messages) {
            const std::string wanted = MessageHeading(message.text);
            // Exact comparison: the heading must read character for character as the message, its
            // line feeds included.
            if (std::find(part.headings.begin(), part.headings.end(), wanted) == part.headings.end()) {
                missing.push_back("the part \"" + part.title + "\" has no heading for " + std::string(message.name) +
                                  ": \"" + wanted + "\"");
            }
        }
    }
    return missing;
}

std::vector<std::string> UnknownTexts(std::string_view header, std::span<const std::string_view> known) {
    static const std::regex definition(R"(inline\s+constexpr\s+char\s+(\w+)\s*\[\s*\])");
    std::vector<std::string> unknown;
    const std::string source(header);
    for (auto it = std::sregex_iterator(source.begin(), source.end(), definition); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        // A name the header defines twice is reported twice.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            unknown.push_back(name);
        }
    }
    return unknown;
}

bool ReadWholeFile(const char* path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return file.good() || file.eof();
}
