/*
 * Collects what a document names of tq73ctl into a Reference, either from the troff page with
 * ManPageReference or from each language's Markdown section with ManualReferences. Mismatches then
 * compares each such Reference with the program's, set by set. Commands and statuses are read only
 * from their own sections, options from the whole page or section.
 */
#include "manual/reference_check.h"

#include <regex>
#include <sstream>

namespace {

void AddOptions(const std::string& text, std::set<std::string>& options) {
    // An option counts only after the start of the text, a blank, "[", "|", "(" or a backtick, and
    // needs a letter after its dashes: "[-p|--port]" gives -p and --port, while "non-blocking" or
    // a lone "--" gives nothing.
    static const std::regex kOption(R"((^|[\s\[|(`])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption); it != std::sregex_iterator(); ++it) {
        options.insert((*it)[2]);
    }
}

template <class T> void AddMatches(const std::string& text, const std::regex& pattern, std::set<T>& into) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        // For statuses the captured digits go through std::stoi, so "03" and "3" are the same
        // status.
        if constexpr (std::is_same_v<T, int>) {
            into.insert(std::stoi((*it)[1]));
        } else {
            into.insert((*it)[1]);
        }
    }
}

template <class T>
void Compare(const std::string& what, const std::set<T>& program, const Reference& document, const std::set<T>& named,
             std::vector<std::string>& lines) {
    // Sets are ordered, so the lines come sorted: first what the document names that the program
    // lacks, then what the document lacks.
    for (const T& item : named) {
        if (!program.contains(item)) {
            std::ostringstream line;
            line << document.where << " names " << what << " " << item << ", which tq73ctl does not have";
            lines.push_back(line.str());
        }
    }
    for (const T& item : program) {
        if (!named.contains(item)) {
            std::ostringstream line;
            line << document.where << " lacks " << what << " " << item;
            lines.push_back(line.str());
        }
    }
}

} // namespace

Reference ManPageReference(std::string_view page) {
    std::string text(page);
    // troff writes a hyphen as "\-"; erasing the backslash turns "\-\-port" into "--port", and the
    // next search starts at the same place because the text has shifted left.
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
        text.erase(at, 1);
    }
    Reference reference{"the manual page", {}, {}, {}};
    const std::size_t synopsis = text.find(".SH SYNOPSIS");
    const std::size_t description = text.find("\n.SH ", synopsis + 1);
    AddMatches(text.substr(synopsis, description - synopsis), std::regex(R"(\n\.B tq73ctl ([a-z]+))"),
               reference.commands);
    AddOptions(text, reference.options);
    const std::size_t statuses = text.find(".SH EXIT STATUS");
    if (statuses != std::string::npos) {
        const std::size_t end = text.find("\n.SH ", statuses + 1);
        AddMatches(text.substr(statuses, end - statuses), std::regex(R"(\n\.TP\n\.B ([0-9]+)\n)"), reference.statuses);
    }
    return reference;
}

std::vector<Reference> ManualReferences(std::string_view markdown) {
    std::vector<Reference> references;
    const std::string text(markdown);
    static const std::regex kSection(R"(\n## [^\n]*\{#([a-z]+)-tq73ctl\}\n)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kSection); it != std::sregex_iterator(); ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position());
        // Searching from start + 1 passes over the section's own "\n## "; without a next level-2
        // heading the section runs to the end of the text.
        const std::size_t end = text.find("\n## ", start + 1);
        const std::string section = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Reference reference{"the manual's tq73ctl section #" + (*it)[1].str() + "-tq73ctl", {}, {}, {}};
        AddMatches(section, std::regex(R"((?:`|\$ |> )tq73ctl(?:\.exe)? ([a-z]+))"), reference.commands);
        AddOptions(section, reference.options);
        AddMatches(section, std::regex(R"(\n\| *([0-9]+) *\|)"), reference.statuses);
        references.push_back(reference);
    }
    return references;
}

std::vector<std::string> Mismatches(const Reference& program, const Reference& document) {
    std::vector<std::string> lines;
    Compare("the command", program.commands, document, document.commands, lines);
    Compare("the option", program.options, document, document.options, lines);
    Compare("the exit status", program.statuses, document, document.statuses, lines);
    return lines;
}
